#include "sandbox/UploadStore.h"

#include "sandbox/JpegCheck.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sandbox {
namespace {

// Uploads are the users' photos: readable by the server's own account only.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot create " + path.string());
    bool written = ::fchmod(fd, 0600) == 0;
    while (written && !bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        if (written)
            bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    if (::close(fd) != 0 || !written)
        throw std::runtime_error("cannot write " + path.string());
}

struct PreparedFile {
    std::string Name;
    std::string Bytes;
};

} // namespace

UploadStore::UploadStore(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_);
    // Continue after the uploads of earlier runs instead of overwriting them.
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        const std::string name = entry.path().filename().string();
        unsigned number = 0;
        if (std::sscanf(name.c_str(), "%u", &number) == 1 && number >= next_)
            next_ = number + 1;
    }
}

std::filesystem::path UploadStore::Store(const std::string& method, const std::string& target,
                                         const std::vector<std::string>& urlTexts,
                                         const std::vector<MultipartPart>& parts) {
    // Everything is put together before the folder exists, so that an upload the store cannot take leaves
    // nothing behind and uses up no number.
    std::vector<PreparedFile> files;
    try {
        const nlohmann::json request{{"Method", method}, {"Target", target}, {"UrlTexts", urlTexts}};
        files.push_back({"request.json", request.dump(2)});
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument("the request's texts are not valid UTF-8");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string stem = "part-" + std::to_string(i + 1);
        std::string headers;
        for (const auto& [headerName, value] : parts[i].Headers)
            headers += headerName + ": " + value + "\n";
        files.push_back({stem + ".headers", std::move(headers)});
        files.push_back({stem + (IsJpeg(parts[i].Body) ? ".jpg" : ".txt"), parts[i].Body});
    }

    std::lock_guard lock(mutex_);
    char name[16];
    std::snprintf(name, sizeof name, "%06u", next_);
    const auto folder = root_ / name;
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    try {
        for (const auto& file : files)
            WriteFile(folder / file.Name, file.Bytes);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        throw;
    }
    ++next_;
    return folder;
}

} // namespace Sandbox
