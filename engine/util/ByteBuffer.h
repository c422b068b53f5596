#pragma once

#include "platform/win/Types.h"

#include <cstdint>
#include <memory>

// The engine's growable byte buffer with a write cursor (replay bodies). It always keeps
// at least one spare byte: the block doubles until length + n is below the capacity.
class ByteBuffer {
public:
    ByteBuffer();
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    BYTE* GetData() const { return m_pData; }
    BYTE* GetCursor() const { return m_pCursor; }
    int32_t GetLength() const { return m_nLength; }
    int32_t GetCapacity() const { return m_nCapacity; }
    // data + offset, or null beyond the length (the length itself is valid).
    BYTE* GetPtrAt(int32_t offset) const;

    // Copies n bytes at the cursor and counts them as new, even after a Seek back.
    // A grow puts the cursor at the end of the data first. Returns the new length; a
    // negative n or one that would overflow the buffer writes nothing.
    int32_t Write(const void* bytes, int32_t n);
    // Length 0, cursor at the start, the block zero-filled.
    void Clear();
    // cursor = data + min(position, length).
    BYTE* Seek(int32_t position);
    // Moves the cursor by n, kept within the data; returns how far it moved.
    int32_t Skip(int32_t n);

private:
    void Grow();

    int32_t m_nLength = 0;
    int32_t m_nCapacity = 0;
    BYTE* m_pData = nullptr;
    BYTE* m_pCursor = nullptr;
};
