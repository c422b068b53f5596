#include "platform/image/PixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

PixelBuffer::PixelBuffer(std::initializer_list<uint8_t> bytes)
{
    resize(bytes.size());
    if (m_size)
        std::memcpy(m_data, bytes.begin(), m_size);
}

PixelBuffer::PixelBuffer(const std::vector<uint8_t>& bytes)
{
    resize(bytes.size());
    if (m_size)
        std::memcpy(m_data, bytes.data(), m_size);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
{
    resize(other.m_size);
    if (m_size)
        std::memcpy(m_data, other.m_data, m_size);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    return *this;
}

PixelBuffer::~PixelBuffer() { std::free(m_data); }

void PixelBuffer::resize(size_t n)
{
    if (n == m_size)
        return;
    if (n == 0) {
        std::free(std::exchange(m_data, nullptr));
        m_size = 0;
        return;
    }
    auto* grown = static_cast<uint8_t*>(std::realloc(m_data, n));
    if (!grown)
        throw std::bad_alloc();
    if (n > m_size)
        std::memset(grown + m_size, 0, n - m_size);
    m_data = grown;
    m_size = n;
}

uint8_t* PixelBuffer::Release()
{
    m_size = 0;
    return std::exchange(m_data, nullptr);
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b)
{
    return a.m_size == b.m_size && (a.m_size == 0 || std::memcmp(a.m_data, b.m_data, a.m_size) == 0);
}

bool operator==(const PixelBuffer& a, const std::vector<uint8_t>& b)
{
    return a.m_size == b.size() && (a.m_size == 0 || std::memcmp(a.m_data, b.data(), a.m_size) == 0);
}
