#include "sandbox/UploadStore.h"

#include "sandbox/JpegCheck.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace Sandbox {
namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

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
    std::lock_guard lock(mutex_);
    char name[16];
    std::snprintf(name, sizeof name, "%06u", next_++);
    const auto folder = root_ / name;
    std::filesystem::create_directories(folder);

    const nlohmann::json request{{"Method", method}, {"Target", target}, {"UrlTexts", urlTexts}};
    WriteFile(folder / "request.json", request.dump(2));

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string stem = "part-" + std::to_string(i + 1);
        std::string headers;
        for (const auto& [headerName, value] : parts[i].Headers)
            headers += headerName + ": " + value + "\n";
        WriteFile(folder / (stem + ".headers"), headers);
        WriteFile(folder / (stem + (IsJpeg(parts[i].Body) ? ".jpg" : ".txt")), parts[i].Body);
    }
    return folder;
}

} // namespace Sandbox
