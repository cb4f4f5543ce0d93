#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Forms {

// A text that does not convert to the value a property or a value type needs ("'#12' is not a hex colour").
// The markup loader adds the line and the element path to the message.
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace Platform::Forms
