#pragma once

#include "engine/modules/resource/PackFormat.h"

#include <string>
#include <vector>

// Builds a pack image: entries in the order added, data right after the index. Entries of
// size 0 are refused (a reader gives such an entry the whole pack's length).
class PackWriter {
public:
    // Adds the file named `fileName` (GBK) under its resource name; false when the data
    // is empty, too large for the format, or its id is already in the pack.
    bool Add(const char* fileName, const BYTE* data, size_t size);
    size_t GetCount() const { return m_entries.size(); }
    // The whole pack.
    std::vector<BYTE> Build() const;
    // Writes the pack to `path` (GBK); false when that fails.
    bool WriteFile(const char* path) const;

private:
    struct Item {
        PackEntry entry;
        std::vector<BYTE> data;
    };
    std::vector<Item> m_entries;
    uint64_t m_nDataBytes = 0;
};
