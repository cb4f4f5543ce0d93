#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Forms {

// Markup that cannot be loaded: not well-formed, or naming a type, property, resource or handler that does not
// exist, or a value that does not convert. It names the line and the element path
// ("ContentPage/Grid/Label#Title"), so the author can find the place; loading stops at the first one.
class MarkupError : public std::runtime_error {
public:
    MarkupError(int line, std::string elementPath, std::string reason);

    // 1-based; 0 when the markup has no line to point at (an empty text).
    int Line() const { return line_; }
    const std::string& ElementPath() const { return elementPath_; }
    const std::string& Reason() const { return reason_; }

private:
    int line_;
    std::string elementPath_;
    std::string reason_;
};

} // namespace Platform::Forms
