#include "platform/media/FileRewrite.h"

#include "platform/media/ImageError.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Media {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int error)
{
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Closes the descriptor and, unless released, removes the temporary file.
class TemporaryFile {
public:
    TemporaryFile(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (!released_)
            ::unlink(path_.c_str());
    }

    int Descriptor() const { return descriptor_; }
    const std::string& Path() const { return path_; }

    // close() reports write-back errors of some file systems, so its outcome counts.
    int Close()
    {
        const int status = ::close(descriptor_);
        descriptor_ = -1;
        return status;
    }
    void Release() { released_ = true; }

private:
    int descriptor_;
    std::string path_;
    bool released_ = false;
};

void WriteAll(int descriptor, std::span<const std::uint8_t> bytes, const std::string& path)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw ImageError(Describe("cannot write", path, errno));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

} // namespace

ByteBuffer ReadFileBytes(const std::filesystem::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw ImageError(Describe("cannot open", path, errno));
    try {
        ByteBuffer bytes = ReadFileBytes(descriptor, path);
        ::close(descriptor);
        return bytes;
    } catch (...) {
        ::close(descriptor);
        throw;
    }
}

ByteBuffer ReadFileBytes(int descriptor, const std::filesystem::path& path)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        throw ImageError(Describe("cannot read", path, errno));
    // One byte more than the size says, to see a file that grew while it was read. The read fills it, so
    // its pages are mapped up front.
    ByteBuffer bytes(static_cast<std::size_t>(info.st_size) + 1, ByteBuffer::Pages::UpFront);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw ImageError(Describe("cannot read", path, errno));
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    if (filled == bytes.size())
        throw ImageError("file changed while it was read: " + path.string());
    bytes.Truncate(filled);
    return bytes;
}

void ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    struct stat original {};
    if (::stat(path.c_str(), &original) != 0)
        throw ImageError(Describe("cannot find", path, errno));
    if (!S_ISREG(original.st_mode))
        throw ImageError("not a regular file: " + path.string());

    // Pass 1: a new file next to the original, so the rename below stays within one file system.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::string name = path.filename().string();
    name.insert(0, 1, '.');
    name.append(".XXXXXX");
    std::string pattern = (folder / name).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        throw ImageError(Describe("cannot create a temporary file in", folder, errno));
    TemporaryFile temporary(descriptor, pattern);

    // Pass 2: content, permissions and a flush to disk before the name changes hands.
    WriteAll(temporary.Descriptor(), bytes, temporary.Path());
    if (::fchmod(temporary.Descriptor(), original.st_mode & 07777) != 0)
        throw ImageError(Describe("cannot set permissions of", temporary.Path(), errno));
    if (::fsync(temporary.Descriptor()) != 0)
        throw ImageError(Describe("cannot flush", temporary.Path(), errno));
    if (temporary.Close() != 0)
        throw ImageError(Describe("cannot close", temporary.Path(), errno));

    // Pass 3: the rename is the one step that swaps old for new.
    if (::rename(temporary.Path().c_str(), path.c_str()) != 0)
        throw ImageError(Describe("cannot replace", path, errno));
    temporary.Release();

    // The new name is durable once the folder is flushed; the content is already safe, so a failure here
    // changes nothing for the caller.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
}

std::filesystem::path WriteNewFile(const std::filesystem::path& folder, const std::string& name,
                                   std::span<const std::uint8_t> bytes)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw ImageError("cannot create " + folder.string() + ": " + error.message());

    // Pass 1: the content, complete and flushed, under a temporary name.
    std::string pattern = (folder / ".new.XXXXXX").string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        throw ImageError(Describe("cannot create a temporary file in", folder, errno));
    TemporaryFile temporary(descriptor, pattern);
    WriteAll(temporary.Descriptor(), bytes, temporary.Path());
    if (::fsync(temporary.Descriptor()) != 0)
        throw ImageError(Describe("cannot flush", temporary.Path(), errno));
    if (temporary.Close() != 0)
        throw ImageError(Describe("cannot close", temporary.Path(), errno));

    // Pass 2: a hard link creates the name only when it is free, so a taken name is never replaced; the
    // temporary name goes with the TemporaryFile.
    const std::filesystem::path given(name);
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path candidate =
            folder / (attempt == 0 ? name
                                   : given.stem().string() + "_" + std::to_string(attempt) + given.extension().string());
        if (::link(temporary.Path().c_str(), candidate.c_str()) == 0)
            return candidate;
        if (errno != EEXIST)
            throw ImageError(Describe("cannot write", candidate, errno));
    }
}

} // namespace Platform::Media
