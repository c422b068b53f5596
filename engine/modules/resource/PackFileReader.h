#pragma once

#include "engine/modules/resource/PackFormat.h"

#include <memory>
#include <string>
#include <vector>

// Reads the header and index of a pack file once at construction and checks them against
// the file: the index must be stored whole, N may not exceed T nor T kPackMaxIndexCount,
// every entry in use must lie inside the pack (a size of 0 stands for the pack's length),
// and together they may hold no more bytes than the pack. A pack that fails any check, is no regular file, cannot be
// opened or has no room in memory gives a closed reader. The file is not kept open.
class PackFileReader {
public:
    explicit PackFileReader(const char* path);
    virtual ~PackFileReader();
    PackFileReader(const PackFileReader&) = delete;
    PackFileReader& operator=(const PackFileReader&) = delete;

    //---- Slots ----

    // Copies entry `index`'s data into `buffer` of `n` bytes: 1, or 0 for an index at or
    // beyond N, a buffer smaller than the data, or a failed read.
    virtual int ReadEntry(DWORD index, void* buffer, DWORD n);
    // The entry's data in a new block, or null (closed reader, bad index, failed read).
    virtual std::unique_ptr<BYTE[]> ReadEntryAlloc(DWORD index);
    virtual bool IsOpen() const;

    //---- Iteration ----

    void Rewind() { m_dwCurrent = 0; }
    // Copies the current entry; false when there is none.
    bool GetEntry(PackEntry* out) const;
    // Moves to the next entry (with that extension hash unless 0): 1, or 0 at the end.
    int NextEntry(DWORD extHash);
    DWORD GetEntryCount() const;
    DWORD GetCurrentIndex() const { return m_dwCurrent; }
    // The pack's length in bytes.
    uint64_t GetPackLength() const { return m_nPackLength; }
    const PackHeader& GetHeader() const { return m_header; }
    const std::string& GetPath() const { return m_strPath; }

    void Close();

protected:
    PackFileReader() = default;
    // Takes the header of a pack of `packLength` bytes; false when its index would not
    // fit in the pack or N exceeds T.
    bool AcceptHeader(const BYTE* header, uint64_t packLength);
    // Decodes the T index entries; false when an entry in use lies outside the pack or the
    // entries in use hold more bytes than it.
    bool AcceptIndex(const BYTE* indexBytes);
    // Bytes of the index that AcceptHeader admitted.
    size_t IndexBytes() const;
    // The entry's data size as read: its stored size, or the pack's length for 0.
    uint64_t DataSize(const PackEntry& entry) const;

    PackHeader m_header{};
    std::vector<PackEntry> m_index;
    std::string m_strPath;
    DWORD m_dwCurrent = 0;
    uint64_t m_nPackLength = 0;
};
