#include "platform/media/ByteBuffer.h"

#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace Platform::Media {

namespace {

constexpr std::size_t HugePage = ByteBuffer::HugePageSize;
constexpr std::size_t MapFrom = HugePage; // smaller buffers come from the heap
// A heap buffer from this size asked for up front has its pages mapped in one call before it is zeroed.
constexpr std::size_t PopulateFrom = std::size_t{64} << 10;

} // namespace

void MapPagesNow(std::uint8_t* data, std::size_t size)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    // Only a hint, as below: a kernel older than 5.14 refuses it.
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

ByteBuffer::ByteBuffer(std::size_t size, Pages pages) : size_(size)
{
    if (size == 0)
        return;
    if (size < MapFrom) {
        if (pages == Pages::UpFront && size >= PopulateFrom) {
            data_ = new std::uint8_t[size];
            MapPagesNow(data_, size);
            std::memset(data_, 0, size);
        } else {
            data_ = new std::uint8_t[size]();
        }
        return;
    }
    // Map one huge page more than needed so the start can be aligned to a huge page.
    mappingSize_ = (size + HugePage - 1) / HugePage * HugePage + HugePage;
    void* mapping = ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    mapping_ = mapping;
    const auto address = reinterpret_cast<std::uintptr_t>(mapping);
    data_ = reinterpret_cast<std::uint8_t*>((address + HugePage - 1) & ~(HugePage - 1));
    // Only a hint: without huge pages the buffer works the same, just with more faults.
    ::madvise(data_, mappingSize_ - HugePage, MADV_HUGEPAGE);
    // Also a hint: a kernel older than 5.14 refuses it, and the pages come at their first touch.
    if (pages == Pages::UpFront) {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        ::madvise(data_, (size + page - 1) / page * page, MADV_POPULATE_WRITE);
    }
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer(other.size_, Pages::UpFront)
{
    if (size_ != 0)
        std::memcpy(data_, other.data_, size_);
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0))
{
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer other) noexcept
{
    swap(*this, other);
    return *this;
}

ByteBuffer::~ByteBuffer()
{
    Release();
}

ByteBuffer ByteBuffer::Reuse(ByteBuffer&& spare, std::size_t size)
{
    if (size == 0 || size > spare.Capacity())
        return ByteBuffer(size, Pages::UpFront);
    ByteBuffer reused(std::move(spare));
    reused.size_ = size;
    return reused;
}

void ByteBuffer::Truncate(std::size_t newSize)
{
    if (newSize < size_)
        size_ = newSize;
}

void swap(ByteBuffer& a, ByteBuffer& b) noexcept
{
    std::swap(a.data_, b.data_);
    std::swap(a.size_, b.size_);
    std::swap(a.mapping_, b.mapping_);
    std::swap(a.mappingSize_, b.mappingSize_);
}

void ByteBuffer::Release() noexcept
{
    if (mapping_)
        ::munmap(mapping_, mappingSize_);
    else
        delete[] data_;
    data_ = nullptr;
    mapping_ = nullptr;
    size_ = 0;
    mappingSize_ = 0;
}

} // namespace Platform::Media
