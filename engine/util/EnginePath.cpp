#include "engine/util/EnginePath.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// The last '.' of a file name part, or null.
const char* FindExtensionDot(const char* name)
{
    const char* dot = nullptr;
    for (const char* p = name; *p; ++p) {
        if (IsLeadByte(*p)) {
            if (!p[1])
                break;
            ++p;
        } else if (*p == '.') {
            dot = p;
        }
    }
    return dot;
}

void CopyBounded(char* out, const char* begin, size_t length)
{
    if (length >= kEnginePathMax)
        length = kEnginePathMax - 1;
    std::memcpy(out, begin, length);
    out[length] = '\0';
}

} // namespace

const char* FindFileNamePart(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (IsLeadByte(*p)) {
            if (!p[1])
                break;
            ++p;
        } else if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    return name;
}

void LowerAsciiInPlace(char* text)
{
    for (char* p = text; *p; ++p) {
        if (IsLeadByte(*p)) {
            if (!p[1])
                break;
            ++p;
        } else if (*p >= 'A' && *p <= 'Z') {
            *p = static_cast<char>(*p - 'A' + 'a');
        }
    }
}

char* GetLowerExtension(const char* path, char* out)
{
    const char* dot = FindExtensionDot(FindFileNamePart(path));
    if (dot)
        CopyBounded(out, dot, std::strlen(dot));
    else
        out[0] = '\0';
    LowerAsciiInPlace(out);
    return out;
}

void GetFileTitlePart(const char* path, char* out)
{
    const char* name = FindFileNamePart(path);
    const char* dot = FindExtensionDot(name);
    CopyBounded(out, name, dot ? static_cast<size_t>(dot - name) : std::strlen(name));
}

void GetFileNamePart(const char* path, char* out)
{
    char extension[kEnginePathMax];
    GetFileTitlePart(path, out);
    GetLowerExtension(path, extension);
    size_t used = std::strlen(out);
    CopyBounded(out + used, extension, std::min(std::strlen(extension), kEnginePathMax - 1 - used));
}
