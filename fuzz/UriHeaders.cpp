// URI reading and resolution and header values: each accepts or throws its own format exception.

#include "platform/http/HeaderValues.h"
#include "platform/http/HttpExceptions.h"
#include "platform/http/Uri.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace Platform::Http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    try {
        const Uri uri(text);
        // What was read prints as a URI that reads back the same.
        if (Uri(uri.ToString()).ToString() != uri.ToString())
            std::abort();
    } catch (const UriFormatException&) {
    }
    static const Uri base("http://127.0.0.1:47180/api/");
    try {
        const Uri resolved = Uri::Resolve(base, text);
        (void)resolved.IsLoopback();
    } catch (const UriFormatException&) {
    }
    const std::string escaped = Uri::EscapeDataString(text);
    if (escaped.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%") !=
        std::string::npos)
        std::abort();

    try {
        ValidateHeaderValue("X-Test", text);
    } catch (const HeaderFormatException&) {
    }
    try {
        ValidateHeaderName(text);
    } catch (const HeaderFormatException&) {
    }
    if (const auto type = MediaTypeHeaderValue::TryParse(text))
        (void)type->ToString();
    try {
        (void)AuthenticationHeaderValue("Bearer", std::string(text)).ToString();
    } catch (const HeaderFormatException&) {
    }
    return 0;
}
