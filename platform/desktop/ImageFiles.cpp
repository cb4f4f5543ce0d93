#include "platform/desktop/ImageFiles.h"

#include <QImageReader>

#include <map>
#include <mutex>
#include <vector>

namespace Platform::Desktop {
namespace {

std::vector<std::filesystem::path>& Folders() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

std::map<std::string, QPixmap>& Decoded() {
    static std::map<std::string, QPixmap> decoded;
    return decoded;
}

std::filesystem::path Find(const std::string& file) {
    std::filesystem::path path(file);
    std::error_code error;
    if (path.is_absolute())
        return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
    for (const auto& folder : Folders())
        if (auto candidate = folder / path; std::filesystem::is_regular_file(candidate, error))
            return candidate;
    return {};
}

} // namespace

void ImageFiles::AddFolder(std::filesystem::path folder) { Folders().push_back(std::move(folder)); }

QPixmap ImageFiles::Load(const std::string& file) {
    if (file.empty())
        return {};
    if (auto found = Decoded().find(file); found != Decoded().end())
        return found->second;
    QPixmap pixmap;
    if (auto path = Find(file); !path.empty()) {
        QImageReader reader(QString::fromStdString(path.string()));
        reader.setAutoTransform(true);
        pixmap = QPixmap::fromImage(reader.read());
    }
    Decoded().emplace(file, pixmap);
    return pixmap;
}

} // namespace Platform::Desktop
