#pragma once

#include <QPixmap>

#include <filesystem>
#include <string>

namespace Platform::Desktop {

// Where the pictures that images name come from: a path as given when it is absolute, else the first of the
// added folders that holds a file of that name (the app adds its resource folder at start-up).
class ImageFiles {
public:
    static void AddFolder(std::filesystem::path folder);

    // The decoded picture, turned upright as its EXIF orientation says; a null pixmap when no file of that
    // name exists or it is no picture. Decoded pictures are kept, so each file is read once.
    static QPixmap Load(const std::string& file);
};

} // namespace Platform::Desktop
