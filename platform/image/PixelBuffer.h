#pragma once
// The pixel bytes of one decoded frame in a malloc block, so that a decoder's output can be
// handed to an owner that frees with free() (the engine's image record) without a copy.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class PixelBuffer {
public:
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    PixelBuffer() = default;
    PixelBuffer(std::initializer_list<uint8_t> bytes);
    explicit PixelBuffer(const std::vector<uint8_t>& bytes);
    PixelBuffer(const PixelBuffer& other);
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer other) noexcept;
    ~PixelBuffer();

    // n bytes; new ones are zero. Throws std::bad_alloc, as a vector would, when there is no room.
    void resize(size_t n);
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    uint8_t& operator[](size_t i) { return m_data[i]; }
    const uint8_t& operator[](size_t i) const { return m_data[i]; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    // Hands the block to the caller, who frees it with free(); the buffer is left empty.
    uint8_t* Release();

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);
    friend bool operator==(const PixelBuffer& a, const std::vector<uint8_t>& b);

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};
