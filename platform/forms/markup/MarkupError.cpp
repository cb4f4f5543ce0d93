/*
 * Composes the what() text once, at construction, from the line, path and reason that the
 * accessors also return separately.
 */
#include "platform/forms/markup/MarkupError.h"

#include <utility>

namespace Platform::Forms {
namespace {

std::string Compose(int line, const std::string& elementPath, const std::string& reason) {
    std::string message = "markup line " + std::to_string(line);
    if (!elementPath.empty())
        message += ", " + elementPath;
    return message + ": " + reason;
}

} // namespace

// The base is initialised before the members, so Compose reads both strings before they are moved
// from.
MarkupError::MarkupError(int line, std::string elementPath, std::string reason)
    : std::runtime_error(Compose(line, elementPath, reason)), line_(line), elementPath_(std::move(elementPath)),
      reason_(std::move(reason)) {}

} // namespace Platform::Forms
