/*
 * Turns markup text into a file source; text that trims to nothing gives an empty one.
 */
#include "platform/forms/ImageSource.h"

#include "platform/forms/TextParsing.h"

namespace Platform::Forms {

ImageSource ImageSource::Parse(std::string_view text) {
    return FromFile(std::string(TextParsing::Trim(text)));
}

} // namespace Platform::Forms
