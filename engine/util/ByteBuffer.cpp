#include "engine/util/ByteBuffer.h"

#include <cstring>
#include <limits>

namespace {

constexpr int32_t kInitialCapacity = 32;

} // namespace

ByteBuffer::ByteBuffer() : m_nCapacity(kInitialCapacity), m_pData(new BYTE[kInitialCapacity]()), m_pCursor(m_pData) {}

ByteBuffer::~ByteBuffer() { delete[] m_pData; }

BYTE* ByteBuffer::GetPtrAt(int32_t offset) const
{
    if (offset < 0 || offset > m_nLength)
        return nullptr;
    return m_pData + offset;
}

void ByteBuffer::Grow()
{
    BYTE* bigger = new BYTE[static_cast<size_t>(m_nCapacity) * 2]();
    std::memcpy(bigger, m_pData, static_cast<size_t>(m_nCapacity));
    delete[] m_pData;
    m_pData = bigger;
    m_nCapacity *= 2;
    m_pCursor = m_pData + m_nLength;
}

int32_t ByteBuffer::Write(const void* bytes, int32_t n)
{
    // The capacity doubles, so length + n must stay below the largest power of two.
    constexpr int32_t kLimit = std::numeric_limits<int32_t>::max() / 2 + 1;
    if (n < 0 || n >= kLimit - m_nLength)
        return m_nLength;
    while (m_nLength + n >= m_nCapacity)
        Grow();
    if (n > 0)
        std::memcpy(m_pCursor, bytes, static_cast<size_t>(n));
    m_pCursor += n;
    m_nLength += n;
    return m_nLength;
}

void ByteBuffer::Clear()
{
    m_nLength = 0;
    m_pCursor = m_pData;
    std::memset(m_pData, 0, static_cast<size_t>(m_nCapacity));
}

BYTE* ByteBuffer::Seek(int32_t position)
{
    if (position < 0)
        position = 0;
    m_pCursor = m_pData + (position < m_nLength ? position : m_nLength);
    return m_pCursor;
}

int32_t ByteBuffer::Skip(int32_t n)
{
    const int32_t at = static_cast<int32_t>(m_pCursor - m_pData);
    const int64_t target = static_cast<int64_t>(at) + n;
    const int32_t to = target < 0 ? 0 : (target > m_nLength ? m_nLength : static_cast<int32_t>(target));
    m_pCursor = m_pData + to;
    return to - at;
}
