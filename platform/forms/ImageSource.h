#pragma once

#include <string>
#include <string_view>

namespace Platform::Forms {

// Where an image's pixels come from: a file of the app (by name) or a file on disk (by path). The renderer
// decodes it; the model only carries the reference.
class ImageSource {
public:
    ImageSource() = default;

    static ImageSource FromFile(std::string file) {
        ImageSource source;
        source.file_ = std::move(file);
        return source;
    }

    const std::string& File() const { return file_; }
    bool IsEmpty() const { return file_.empty(); }

    // Markup gives a file name.
    static ImageSource Parse(std::string_view text);
    std::string ToString() const { return file_; }

    friend bool operator==(const ImageSource&, const ImageSource&) = default;

private:
    std::string file_;
};

} // namespace Platform::Forms
