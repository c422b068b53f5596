#include "platform/gdi/LineBreak.h"

namespace {

// Sets of characters, GBK at run time.
constexpr const char* CLOSING = "，。、；：？！）】》」』”’,.;:?!)]}";
constexpr const char* OPENING = "（【《「『“‘([{";

bool IsIn(const char* set, uint32_t key)
{
    for (const char* p = set; *p;) {
        const int size = static_cast<unsigned char>(*p) >= 0x81 && p[1] != '\0' ? 2 : 1;
        if (LineBreakKey(p, size) == key)
            return true;
        p += size;
    }
    return false;
}

bool IsDigit(uint32_t key) { return key >= '0' && key <= '9'; }

// What may follow a number as its unit: anything but a blank, a control byte and the
// start of something new.
bool IsUnit(uint32_t key) { return key > ' ' && !IsIn(OPENING, key); }

} // namespace

bool LineBreakRule::AllowsBreakBefore(uint32_t next) const
{
    if (IsIn(CLOSING, next) || IsIn(OPENING, m_before))
        return false;
    if (IsDigit(m_before) && (IsDigit(next) || IsUnit(next)))
        return false;
    if ((m_before == '.' || m_before == ',') && IsDigit(m_before2) && IsDigit(next))
        return false;
    if ((m_before == '-' || m_before == '+') && IsDigit(next))
        return false;
    return true;
}

uint32_t LineBreakKey(const char* text, int size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    return size == 2 ? static_cast<uint32_t>(p[0]) << 8 | p[1] : p[0];
}
