#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform::Media {

// Bytes of a picture or an encoded image. A large buffer maps pages of its own and asks for huge pages:
// the first touch of every 4 KiB page costs a fault, and a 12-megapixel bitmap has thousands of them; on
// virtual machines those faults cost more than the decoding itself. New bytes are zero.
class ByteBuffer {
public:
    // When a buffer's pages are mapped: at the first touch of each, or all of them as the buffer is made, in
    // one call that costs far less a page where huge pages are not to be had (a heap buffer from 64 KB too,
    // see MapPagesNow). Up front suits a buffer that will be written whole; one sized for the worst case
    // should map only the pages it reaches.
    enum class Pages { OnFirstTouch, UpFront };

    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size, Pages pages = Pages::OnFirstTouch);
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer other) noexcept;
    ~ByteBuffer();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* begin() { return data_; }
    std::uint8_t* end() { return data_ + size_; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }
    operator std::span<const std::uint8_t>() const { return {data_, size_}; }

    // Drops the bytes past newSize; the memory stays reserved until the buffer goes.
    void Truncate(std::size_t newSize);

    // How many bytes the memory already held could take.
    std::size_t Capacity() const { return mapping_ ? mappingSize_ - HugePageSize : size_; }

    // This buffer's memory holding size bytes, when it can take them (size <= Capacity()): the pages are
    // touched already, so a pass that writes every byte saves their faults. The bytes are those left there,
    // not zero. Otherwise a new zeroed buffer, its pages mapped up front.
    static ByteBuffer Reuse(ByteBuffer&& spare, std::size_t size);

    static constexpr std::size_t HugePageSize = std::size_t{2} << 20;

    friend void swap(ByteBuffer& a, ByteBuffer& b) noexcept;

private:
    void Release() noexcept;

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr; // set for mapped buffers; otherwise data_ came from operator new
    std::size_t mappingSize_ = 0;
};

// Maps the pages under these bytes now, in one call, instead of at the first touch of each: a fault costs
// about 9 us on the virtual machines measured, the call half a microsecond a page, and nothing for pages the
// memory already has (heap memory used before). The bytes are left as they are.
void MapPagesNow(std::uint8_t* data, std::size_t size);

} // namespace Platform::Media
