#include "framework/replay/ReplayImage.h"

#include <cstring>

#include "engine/util/ZlibBuffer.h"

int32_t ReadImageWord(const ByteBuffer& image, size_t at)
{
    int32_t value = 0;
    if (at + sizeof value <= static_cast<size_t>(image.GetLength()))
        std::memcpy(&value, image.GetData() + at, sizeof value);
    return value;
}

void WriteImageWord(ByteBuffer& image, size_t at, int32_t value)
{
    if (at + sizeof value <= static_cast<size_t>(image.GetLength()))
        std::memcpy(image.GetData() + at, &value, sizeof value);
}

bool ReadReplayEvent(const ByteBuffer& image, int32_t at, ReplayEventHead* pHead, const BYTE** ppBody)
{
    const int64_t nLength = image.GetLength();
    if (at < 0 || at + int64_t{sizeof(ReplayEventHead)} > nLength)
        return false;
    ReplayEventHead head{};
    std::memcpy(&head, image.GetData() + at, sizeof head);
    const int64_t nBodyAt = at + int64_t{sizeof head};
    if (head.nLength < 0 || nBodyAt + head.nLength > nLength)
        return false;
    *pHead = head;
    *ppBody = image.GetData() + nBodyAt;
    return true;
}

int32_t ReplayChairCount(const ByteBuffer& image, const ReplayLayout& layout)
{
    if (image.GetLength() < layout.nHeaderSize + layout.nTableSize)
        return 0;
    return ReadImageWord(image, static_cast<size_t>(layout.nHeaderSize) + layout.nChairCountAt);
}

int32_t ReplayEventsOffset(const ByteBuffer& image, const ReplayLayout& layout)
{
    int32_t n = ReplayChairCount(image, layout);
    n = n < 0 ? 0 : (n > REPLAY_CHAIR_MAX ? REPLAY_CHAIR_MAX : n);
    return layout.nHeaderSize + layout.nTableSize + layout.nChairSize * n;
}

bool HasReplayCodeName(const ByteBuffer& image, const ReplayLayout& layout, const std::string& strCodeName)
{
    if (image.GetLength() < layout.nHeaderSize)
        return false;
    const char* pField = reinterpret_cast<const char*>(image.GetData() + layout.nCodeNameAt);
    return std::string(pField, strnlen(pField, layout.nCodeNameSize)) == strCodeName;
}

const char* CheckReplayImage(const ByteBuffer& image, const ReplayLayout& layout)
{
    const int32_t nLength = image.GetLength();
    if (nLength < layout.nHeaderSize + layout.nTableSize)
        return "no table record";
    if (ReadImageWord(image, layout.nBodyLengthAt) != nLength - layout.nHeaderSize)
        return "body length differs from the header's";
    const int32_t nChairs = ReplayChairCount(image, layout);
    if (nChairs < 0 || nChairs > REPLAY_CHAIR_MAX)
        return "chair count out of range";
    const int32_t nChair = ReadImageWord(image, layout.nChairNOAt);
    if (nChair < -1 || nChair >= REPLAY_CHAIR_MAX)
        return "own chair out of range";
    const int32_t nEvents = ReplayEventsOffset(image, layout);
    if (nEvents > nLength)
        return "chair records past the end";
    const int32_t nCount = ReadImageWord(image, layout.nEventCountAt);
    ReplayEventHead head{};
    const BYTE* pBody = nullptr;
    int32_t at = nEvents;
    for (int32_t i = 0; i < nCount; ++i) {
        if (!ReadReplayEvent(image, at, &head, &pBody))
            return "event record past the end";
        at += static_cast<int32_t>(sizeof head) + head.nLength;
    }
    const int32_t nMark = ReadImageWord(image, layout.nMarkAt);
    if (nMark != REPLAY_NO_MARK && (nMark < nEvents || !ReadReplayEvent(image, nMark, &head, &pBody)))
        return "marked record outside the body";
    return nullptr;
}

const char* ReadReplayFile(ByteBuffer& image, const ReplayLayout& layout, const BYTE* pData, int nLen)
{
    image.Clear();
    if (!pData || nLen < layout.nHeaderSize)
        return "shorter than its header";
    image.Write(pData, layout.nHeaderSize);
    // Both bound what inflating takes, so both are checked first.
    const int32_t nBody = ReadImageWord(image, layout.nBodyLengthAt);
    const int32_t nCount = ReadImageWord(image, layout.nEventCountAt);
    const char* pszFault = nullptr;
    if (nBody < layout.nTableSize || nBody > REPLAY_BODY_MAX) {
        pszFault = "body length out of range";
    } else if (nCount < 0 || nCount > REPLAY_EVENT_MAX) {
        pszFault = "event count out of range";
    } else {
        DWORD nInflated = static_cast<DWORD>(nBody);
        const std::unique_ptr<BYTE[]> pBody =
            UncompressBuffer(&nInflated, pData + layout.nHeaderSize, static_cast<DWORD>(nLen - layout.nHeaderSize));
        if (!pBody || nInflated != static_cast<DWORD>(nBody))
            pszFault = "body does not inflate to its length";
        else if (image.Write(pBody.get(), nBody) != layout.nHeaderSize + nBody)
            pszFault = "body too large";
        else
            pszFault = CheckReplayImage(image, layout);
    }
    if (pszFault)
        image.Clear();
    return pszFault;
}
