/*
 * Request methods and the upper-case words that HTTP uses for them.
 */
#pragma once

#include <string_view>

namespace Platform::Http {

enum class HttpMethod { Get, Post, Put, Delete };

constexpr std::string_view ToString(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Delete:
        return "DELETE";
    }
    // Reached only by a value outside the enumerators, such as a cast.
    return "GET";
}

} // namespace Platform::Http
