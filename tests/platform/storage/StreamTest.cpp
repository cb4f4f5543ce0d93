#include "platform/storage/FileStream.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace Platform::Storage;

namespace {

std::vector<std::uint8_t> ReadToEnd(Stream& stream, std::size_t chunk) {
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> buffer(chunk);
    while (std::size_t count = stream.Read(buffer))
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
    return all;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// The same contract for both kinds of stream: write, rewind, read back in small chunks, overwrite in the middle.
TEST(StreamTest, WritableStreamsReadBackWhatWasWritten) {
    TemporaryDataDirectory directory;
    const auto path = directory.Path() / "data.bin";
    WriteFile(path, "");
    std::vector<std::pair<const char*, std::function<std::unique_ptr<Stream>()>>> makers = {
        {"file", [&] { return std::make_unique<FileStream>(path, FileAccess::ReadAndWrite); }},
        {"memory", [] { return std::make_unique<MemoryStream>(); }},
    };
    for (auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        auto stream = make();
        std::vector<std::uint8_t> bytes(40000);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7);
        stream->Write(bytes);
        EXPECT_EQ(stream->Length(), 40000);
        EXPECT_EQ(stream->Position(), 40000);
        stream->SetPosition(10);
        const std::uint8_t patch[] = {1, 2, 3};
        stream->Write(patch);
        bytes[10] = 1, bytes[11] = 2, bytes[12] = 3;
        stream->SetPosition(0);
        EXPECT_EQ(ReadToEnd(*stream, 16384), bytes);
        EXPECT_EQ(stream->Read(std::span<std::uint8_t>(bytes.data(), 1)), 0u) << "at the end, reads give 0";
        stream->Close();
        stream->Close();
        EXPECT_FALSE(stream->CanRead());
        EXPECT_THROW(stream->SetPosition(0), StorageError);
    }
}

TEST(StreamTest, FileOpenedForReadingRefusesWritesAndMissingFileIsNotFound) {
    TemporaryDataDirectory directory;
    const auto path = directory.Path() / "photo.jpg";
    WriteFile(path, "abc");
    FileStream reader(path, FileAccess::Read);
    EXPECT_TRUE(reader.CanRead());
    EXPECT_FALSE(reader.CanWrite());
    const std::uint8_t one[] = {1};
    EXPECT_THROW(reader.Write(one), StorageError);
    EXPECT_EQ(ReadToEnd(reader, 2), (std::vector<std::uint8_t>{'a', 'b', 'c'}));

    EXPECT_THROW(FileStream(directory.Path() / "missing.jpg", FileAccess::Read), NotFoundError);
    EXPECT_THROW(FileStream(directory.Path(), FileAccess::Read), StorageError) << "a folder is no file";
}

TEST(StreamTest, ReadOnlyMemoryStreamKeepsItsBytesAfterClose) {
    MemoryStream stream({5, 6, 7}, /*writable=*/false);
    const std::uint8_t one[] = {1};
    EXPECT_THROW(stream.Write(one), StorageError);
    stream.Close();
    EXPECT_EQ(stream.ToArray(), (std::vector<std::uint8_t>{5, 6, 7}));
}
