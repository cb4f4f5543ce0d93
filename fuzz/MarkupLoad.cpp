// Markup text loaded onto a page: it builds a tree or throws MarkupError, whatever the text.

#include "platform/forms/ContentPage.h"
#include "platform/forms/Init.h"
#include "platform/forms/markup/Markup.h"
#include "platform/forms/markup/MarkupError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool initialised = (Platform::Forms::Init(), true);
    (void)initialised;
    auto page = std::make_shared<Platform::Forms::ContentPage>();
    try {
        Platform::Forms::Markup::Load(*page, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Platform::Forms::MarkupError&) {
    }
    return 0;
}
