#pragma once
// Reading a replay image safely: header words by place, event records within the image, and
// the check of a loaded image against its own counts and offsets.

#include <cstdint>
#include <string>

#include "engine/util/ByteBuffer.h"
#include "framework/replay/ReplayLayout.h"

// The 32-bit word at `at` of the image, or 0 beyond its end.
int32_t ReadImageWord(const ByteBuffer& image, size_t at);
// Writes the word at `at`; nothing beyond the image's end.
void WriteImageWord(ByteBuffer& image, size_t at, int32_t value);

// The event record at image offset `at`: its head and its body, when both lie within the image.
bool ReadReplayEvent(const ByteBuffer& image, int32_t at, ReplayEventHead* pHead, const BYTE** ppBody);

// The number of chairs of the image's table record (0 without one).
int32_t ReplayChairCount(const ByteBuffer& image, const ReplayLayout& layout);
// Where the event records start.
int32_t ReplayEventsOffset(const ByteBuffer& image, const ReplayLayout& layout);

// Whether the header's code-name field, read within its bytes, is the code name.
bool HasReplayCodeName(const ByteBuffer& image, const ReplayLayout& layout, const std::string& strCodeName);

// Null for a sound image, else what is wrong with it: the body length against the header,
// the chair count, the header's chair, each counted event and the marked record. The event
// count is taken as it stands (ReadReplayFile bounds it).
const char* CheckReplayImage(const ByteBuffer& image, const ReplayLayout& layout);

// The image of a file: its header, then its inflated body, checked; null (and the image
// empty) when it is sound, else what is wrong. A body length or event count past the caps is
// refused before anything is inflated. The code name is not checked here.
const char* ReadReplayFile(ByteBuffer& image, const ReplayLayout& layout, const BYTE* pData, int nLen);
