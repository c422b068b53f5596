/*
 * Packs a drawing's links into one flat block, unpacks such a block, and finds the link under a
 * point. The block is a head, the link records, the area records, then a pool of address and text
 * bytes that the link records point into by offset. The encoder leaves out single items that break
 * a bound and renumbers the rest, while the decoder refuses the whole block at the first bad
 * value. Both apply the same bounds, so a change to a bound or to the layout has to suit both.
 */
#include "platform/webpage/PageLinks.h"

#include <cstring>

#include "platform/webpage/PageRecords.h"

namespace web {

namespace {

// Records go out as they lie in memory, in the host's byte order, so both ends must share one
// layout.
template <class Record> void Append(std::vector<uint8_t>& out, const Record& record)
{
    const size_t at = out.size();
    out.resize(at + sizeof record);
    std::memcpy(out.data() + at, &record, sizeof record);
}

// Copying lets a record start at any alignment; the caller must already know that enough bytes are
// there.
template <class Record> Record Read(const uint8_t* data)
{
    Record record;
    std::memcpy(&record, data, sizeof record);
    return record;
}

// Whether [offset, offset + size) lies within total bytes.
bool Within(uint32_t offset, uint32_t size, uint32_t total) { return uint64_t{offset} + size <= total; }

} // namespace

int PageLinks::LinkAt(int x, int y) const
{
    // Where boxes meet, the later one holds the point, as litehtml finds the later element.
    for (auto a = areas.rbegin(); a != areas.rend(); ++a) {
        // The right and bottom edges are outside: a box at x 10 of width 5 holds 10 to 14.
        if (x >= a->x && y >= a->y && x - a->x < a->width && y - a->y < a->height)
            return static_cast<int>(a->link);
    }
    return -1;
}

std::vector<uint8_t> EncodeDrawnPage(int width, int height, const PageLinks& links)
{
    std::vector<PageLinkRecord> records;
    std::string bytes;
    // Where each link went: its record's index, or -1 when it was left out.
    std::vector<int64_t> placed(links.links.size(), -1);
    for (size_t i = 0; i < links.links.size(); ++i) {
        const PageLink& link = links.links[i];
        // A text too long is sent empty with a flag, which sets it apart from a link that has no
        // text.
        const bool cut = link.bTextCut || link.text.size() > PAGE_MAX_LINK_TEXT;
        const std::string& text = cut ? std::string() : link.text;
        // A link that does not fit is passed over, not the end of the loop: a shorter one after it
        // may still fit in the bytes.
        if (link.url.empty() || link.url.size() > PAGE_MAX_URL || records.size() == PAGE_MAX_LINKS ||
            bytes.size() + link.url.size() + text.size() > PAGE_MAX_LINK_BYTES)
            continue;
        PageLinkRecord record{};
        record.dwUrlOffset = static_cast<uint32_t>(bytes.size());
        record.dwUrlSize = static_cast<uint32_t>(link.url.size());
        bytes += link.url;
        record.dwTextOffset = static_cast<uint32_t>(bytes.size());
        record.dwTextSize = static_cast<uint32_t>(text.size());
        bytes += text;
        record.dwFlags = cut ? PAGE_LINK_TEXT_CUT : 0;
        // Areas name links by index, so each dropped link shifts those after it. If the first of
        // three is dropped, placed is -1, 0, 1, and an area of link 2 is written with 1.
        placed[i] = static_cast<int64_t>(records.size());
        records.push_back(record);
    }
    std::vector<PageAreaRecord> areas;
    for (const PageArea& a : links.areas) {
        if (areas.size() == PAGE_MAX_AREAS)
            break;
        // Areas of dropped links go too. Subtracting the area's width from the view's avoids a sum
        // that could overflow: 100 wide in a view of 800 may start at 700 at most.
        if (a.link < placed.size() && placed[a.link] >= 0 && a.width > 0 && a.height > 0 && a.x >= 0 && a.y >= 0 &&
            a.x <= width - a.width && a.y <= height - a.height)
            areas.push_back({a.x, a.y, a.width, a.height, static_cast<uint32_t>(placed[a.link])});
    }
    std::vector<uint8_t> out;
    Append(out, PageDrawnRecord{width, height, static_cast<uint32_t>(records.size()),
                                static_cast<uint32_t>(areas.size()), static_cast<uint32_t>(bytes.size()), 0});
    for (const PageLinkRecord& record : records)
        Append(out, record);
    for (const PageAreaRecord& area : areas)
        Append(out, area);
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

bool DecodeDrawnPage(const uint8_t* data, size_t size, int width, int height, PageLinks* links)
{
    if (size < sizeof(PageDrawnRecord))
        return false;
    const auto head = Read<PageDrawnRecord>(data);
    // The counts are bounded before the size is worked out from them, and the size must match
    // exactly, so neither missing nor trailing bytes pass. The reads below rely on this.
    if (head.nWidth != width || head.nHeight != height || head.dwReserved != 0 || head.dwLinks > PAGE_MAX_LINKS ||
        head.dwAreas > PAGE_MAX_AREAS || head.dwTextBytes > PAGE_MAX_LINK_BYTES ||
        size != sizeof head + size_t{head.dwLinks} * sizeof(PageLinkRecord) +
                    size_t{head.dwAreas} * sizeof(PageAreaRecord) + head.dwTextBytes)
        return false;
    const uint8_t* at = data + sizeof head;
    const char* text = reinterpret_cast<const char*>(at + size_t{head.dwLinks} * sizeof(PageLinkRecord) +
                                                     size_t{head.dwAreas} * sizeof(PageAreaRecord));
    // Filled apart from the caller's links, which stay as they were when a later record is
    // refused.
    PageLinks read;
    for (uint32_t i = 0; i < head.dwLinks; ++i, at += sizeof(PageLinkRecord)) {
        const auto r = Read<PageLinkRecord>(at);
        const bool cut = r.dwFlags == PAGE_LINK_TEXT_CUT;
        // Flags other than 0 and the cut bit alone are refused, and a cut link must carry no text.
        // Offsets need only lie inside the pool; their order does not matter.
        if ((r.dwFlags != 0 && !cut) || r.dwUrlSize == 0 || r.dwUrlSize > PAGE_MAX_URL ||
            r.dwTextSize > (cut ? 0 : PAGE_MAX_LINK_TEXT) || !Within(r.dwUrlOffset, r.dwUrlSize, head.dwTextBytes) ||
            !Within(r.dwTextOffset, r.dwTextSize, head.dwTextBytes))
            return false;
        read.links.push_back(
            {std::string(text + r.dwUrlOffset, r.dwUrlSize), std::string(text + r.dwTextOffset, r.dwTextSize), cut});
    }
    // The first loop has left at on the first area record.
    for (uint32_t i = 0; i < head.dwAreas; ++i, at += sizeof(PageAreaRecord)) {
        const auto r = Read<PageAreaRecord>(at);
        // The index check lets LinkAt's result be used directly on the decoded links.
        if (r.dwLink >= head.dwLinks || r.nWidth <= 0 || r.nHeight <= 0 || r.nX < 0 || r.nY < 0 ||
            r.nX > width - r.nWidth || r.nY > height - r.nHeight)
            return false;
        read.areas.push_back({r.nX, r.nY, r.nWidth, r.nHeight, r.dwLink});
    }
    *links = std::move(read);
    return true;
}

} // namespace web
