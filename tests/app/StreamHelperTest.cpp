#include "app/SelectionState.h"
#include "app/StreamHelper.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

using Platform::Storage::MemoryStream;
using Platform::Storage::StorageError;

namespace {

std::vector<std::uint8_t> Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    return bytes;
}

// A read-only stream that gives at most MaxPerRead bytes a read, counts its reads, and can fail after a number
// of them, as a network stream may.
class TricklingStream final : public Platform::Storage::Stream {
public:
    TricklingStream(std::vector<std::uint8_t> bytes, std::size_t maxPerRead, int failOnRead = -1)
        : bytes_(std::move(bytes)), maxPerRead_(maxPerRead), failOnRead_(failOnRead) {}

    bool CanRead() const override { return true; }
    bool CanWrite() const override { return false; }
    std::size_t Read(std::span<std::uint8_t> buffer) override {
        if (++reads_ == failOnRead_)
            throw StorageError("connection reset");
        const std::size_t count = std::min({buffer.size(), maxPerRead_, bytes_.size() - position_});
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
        position_ += count;
        return count;
    }
    void Write(std::span<const std::uint8_t>) override { throw StorageError("read-only"); }
    std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void SetPosition(std::int64_t position) override { position_ = static_cast<std::size_t>(position); }
    void Close() override {}

    int Reads() const { return reads_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t maxPerRead_;
    int failOnRead_;
    std::size_t position_ = 0;
    int reads_ = 0;
};

TEST(StreamHelperTest, ReadsInWholeChunksUntilAReadGivesNothing) {
    struct Case {
        std::size_t Size;
        int ExpectedReads;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{16384, 2}, Case{16385, 3}, Case{3 * 16384 + 5, 5}}) {
        SCOPED_TRACE(c.Size);
        TricklingStream stream(Bytes(c.Size), StreamHelper::ChunkSize);
        EXPECT_EQ(StreamHelper::ReadAllBytes(stream), Bytes(c.Size));
        EXPECT_EQ(stream.Reads(), c.ExpectedReads);
    }
}

TEST(StreamHelperTest, ShortReadsStillGiveEveryByteInOrder) {
    TricklingStream stream(Bytes(50000), 1000);
    EXPECT_EQ(StreamHelper::ReadAllBytes(stream), Bytes(50000));
}

TEST(StreamHelperTest, StartsAtTheCurrentPositionAndLeavesTheStreamOpenAtItsEnd) {
    MemoryStream stream(Bytes(100), false);
    stream.SetPosition(40);
    const auto all = Bytes(100);
    EXPECT_EQ(StreamHelper::ReadAllBytes(stream), std::vector<std::uint8_t>(all.begin() + 40, all.end()));
    EXPECT_EQ(stream.Position(), 100);
    EXPECT_TRUE(StreamHelper::ReadAllBytes(stream).empty()); // already at its end, and still usable
}

TEST(StreamHelperTest, AFailedReadReachesTheCaller) {
    TricklingStream stream(Bytes(40000), StreamHelper::ChunkSize, 2);
    EXPECT_THROW((void)StreamHelper::ReadAllBytes(stream), StorageError);
}

TEST(SelectionStateTest, StartsAtZero) {
    EXPECT_EQ(SelectionState::Number, 0);
}

} // namespace
