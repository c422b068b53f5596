#pragma once

#include "engine/modules/resource/PackFileReader.h"

// Reads a pack image in memory with the same checks as the file reader, against the
// image's size. The image is not owned and must outlive the reader.
class PackMemoryReader : public PackFileReader {
public:
    PackMemoryReader(const BYTE* image, size_t size);
    ~PackMemoryReader() override = default;

    int ReadEntry(DWORD index, void* buffer, DWORD n) override;
    std::unique_ptr<BYTE[]> ReadEntryAlloc(DWORD index) override;
    bool IsOpen() const override { return m_pImage != nullptr; }

    // The entry's data inside the image, or null for an index at or beyond N.
    const BYTE* EntryData(DWORD index, uint64_t* size) const;

private:
    const BYTE* m_pImage = nullptr; // null when the image is no valid pack
};
