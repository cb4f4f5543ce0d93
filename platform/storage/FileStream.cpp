/*
 * Wraps one POSIX file descriptor as a stream. The constructor opens it and accepts regular files
 * only; the other operations, apart from the two Can queries and Close, fetch it through
 * OpenDescriptor, which throws once the stream is closed. Reads and writes share the kernel's file
 * offset, so each moves the position for the other. A descriptor of -1 marks the closed state.
 */
#include "platform/storage/FileStream.h"

#include "platform/storage/StorageError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Storage {

FileStream::FileStream(const std::filesystem::path& path, FileAccess access) : path_(path), access_(access) {
    // Without O_CREAT a missing file fails with ENOENT instead of being created. O_CLOEXEC keeps
    // the descriptor out of programs the process starts.
    int flags = (access == FileAccess::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    do {
        fd_ = ::open(path.c_str(), flags);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) {
        // Saved at once, because building the message may change errno.
        int error = errno;
        std::string what = "cannot open file '" + path.string() + "'";
        if (error == ENOENT)
            throw NotFoundError(what + ": no such file");
        throw StorageError(DescribeSystemError(what, error));
    }
    struct stat info {};
    // A directory can be opened for reading, so a successful open does not yet prove a regular
    // file. The destructor does not run when a constructor throws, so the descriptor is closed
    // here by hand.
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw StorageError("cannot open file '" + path.string() + "': not a regular file");
    }
}

// A close error is dropped here, since a destructor must not throw; call Close first to learn of
// it.
FileStream::~FileStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileStream::CanRead() const {
    return fd_ >= 0;
}

bool FileStream::CanWrite() const {
    return fd_ >= 0 && access_ == FileAccess::ReadAndWrite;
}

// The operation text is put into the error message, as in "cannot read '...': the stream is
// closed".
int FileStream::OpenDescriptor(const char* operation) const {
    if (fd_ < 0)
        throw StorageError(std::string("cannot ") + operation + " '" + path_.string() + "': the stream is closed");
    return fd_;
}

// May return fewer bytes than the buffer holds, and returns 0 at the end of the file. A call
// interrupted by a signal is repeated.
std::size_t FileStream::Read(std::span<std::uint8_t> buffer) {
    int fd = OpenDescriptor("read");
    for (;;) {
        ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count >= 0)
            return static_cast<std::size_t>(count);
        if (errno != EINTR)
            throw StorageError(DescribeSystemError("cannot read '" + path_.string() + "'", errno));
    }
}

void FileStream::Write(std::span<const std::uint8_t> bytes) {
    int fd = OpenDescriptor("write");
    if (access_ != FileAccess::ReadAndWrite)
        throw StorageError("cannot write '" + path_.string() + "': opened for reading only");
    // The system may take only part of the bytes: if it takes 4 of 10, the next round writes the
    // remaining 6. When a later round fails, the bytes already taken stay in the file.
    while (!bytes.empty()) {
        ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw StorageError(DescribeSystemError("cannot write '" + path_.string() + "'", errno));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
}

std::int64_t FileStream::Length() const {
    struct stat info {};
    if (::fstat(OpenDescriptor("measure"), &info) != 0)
        throw StorageError(DescribeSystemError("cannot measure '" + path_.string() + "'", errno));
    return info.st_size;
}

std::int64_t FileStream::Position() const {
    off_t position = ::lseek(OpenDescriptor("seek in"), 0, SEEK_CUR);
    if (position < 0)
        throw StorageError(DescribeSystemError("cannot seek in '" + path_.string() + "'", errno));
    return position;
}

// A position past the end is accepted and does not change the length by itself.
void FileStream::SetPosition(std::int64_t position) {
    int fd = OpenDescriptor("seek in");
    if (position < 0)
        throw StorageError("cannot seek in '" + path_.string() + "': negative position");
    if (::lseek(fd, static_cast<off_t>(position), SEEK_SET) < 0)
        throw StorageError(DescribeSystemError("cannot seek in '" + path_.string() + "'", errno));
}

void FileStream::Flush() {
    int fd = OpenDescriptor("flush");
    // A stream opened for reading has written nothing, so there is nothing to force out.
    if (access_ == FileAccess::ReadAndWrite && ::fsync(fd) != 0)
        throw StorageError(DescribeSystemError("cannot flush '" + path_.string() + "'", errno));
}

void FileStream::Close() {
    if (fd_ < 0)
        return;
    // The descriptor is released whatever close reports; a late write error (a full disk on a network file
    // system) still reaches the caller. EINTR leaves the data written, so it is no error here.
    int result = ::close(fd_);
    // Cleared before the throw below, so neither a second Close nor the destructor closes a number
    // that may by then belong to another file.
    fd_ = -1;
    if (result != 0 && errno != EINTR)
        throw StorageError(DescribeSystemError("cannot close '" + path_.string() + "'", errno));
}

} // namespace Platform::Storage
