/*
 * Keeps header lines in a vector in the order they were added, and finds them by a linear,
 * case-blind search. Each operation on the list holds the list's mutex only while it touches the
 * entries, and results are copies, so callers never hold a reference into a list that another
 * thread may change. The typed accessors for Authorization and Content-Type are built on these
 * operations and take no lock themselves.
 */
#include "platform/http/HttpHeaders.h"

#include "platform/http/detail/Text.h"

#include <algorithm>

namespace Platform::Http {

using Detail::EqualsNoCase;

// Copies through Entries() so that the source is locked; the new list starts with its own unlocked
// mutex.
HttpHeaders::HttpHeaders(const HttpHeaders& other) : entries_(other.Entries()) {}

HttpHeaders& HttpHeaders::operator=(const HttpHeaders& other) {
    if (this == &other)
        return *this;
    // The source is copied before this list is locked. The two locks are never held together, so a
    // = b and b = a on two threads cannot deadlock.
    auto entries = other.Entries();
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
    return *this;
}

void HttpHeaders::Add(std::string_view name, std::string_view value) {
    ValidateHeaderName(name);
    ValidateHeaderValue(name, value);
    AddValidated(name, std::string(value));
}

// Does no checking: callers must pass a name and value that are already valid. The same holds for
// Set.
void HttpHeaders::AddValidated(std::string_view name, std::string value) {
    std::lock_guard lock(mutex_);
    entries_.emplace_back(std::string(name), std::move(value));
}

bool HttpHeaders::Remove(std::string_view name) {
    std::lock_guard lock(mutex_);
    return std::erase_if(entries_, [&](const Entry& entry) { return EqualsNoCase(entry.first, name); }) > 0;
}

bool HttpHeaders::Contains(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) { return EqualsNoCase(entry.first, name); });
}

std::vector<std::string> HttpHeaders::GetValues(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> values;
    for (const auto& [entryName, value] : entries_) {
        if (EqualsNoCase(entryName, name))
            values.push_back(value);
    }
    return values;
}

std::optional<std::string> HttpHeaders::TryGetValue(std::string_view name) const {
    // GetValues takes the lock. Locking here as well would deadlock, because std::mutex is not
    // recursive.
    const auto values = GetValues(name);
    if (values.empty())
        return std::nullopt;
    std::string joined = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        joined += ", " + values[i];
    return joined;
}

std::vector<HttpHeaders::Entry> HttpHeaders::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t HttpHeaders::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void HttpHeaders::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

// Replaces under a single lock, so another thread never sees the name missing, as it could between
// a Remove and an Add.
void HttpHeaders::Set(std::string_view name, std::string value) {
    std::lock_guard lock(mutex_);
    const auto first =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return EqualsNoCase(entry.first, name); });
    if (first == entries_.end()) {
        entries_.emplace_back(std::string(name), std::move(value));
        return;
    }
    // Only the value changes; the first line keeps its place and the spelling of its name. Setting
    // Accept to c in "accept: a", "X: 1", "Accept: b" leaves "accept: c", "X: 1".
    first->second = std::move(value);
    entries_.erase(std::remove_if(first + 1, entries_.end(), [&](const Entry& entry) { return EqualsNoCase(entry.first, name); }),
                   entries_.end());
}

void HttpRequestHeaders::SetAuthorization(const std::optional<AuthenticationHeaderValue>& value) {
    if (!value) {
        Remove("Authorization");
        return;
    }
    Set("Authorization", value->ToString());
}

std::optional<AuthenticationHeaderValue> HttpRequestHeaders::Authorization() const {
    const auto text = TryGetValue("Authorization");
    if (!text)
        return std::nullopt;
    // Splits at the first space only: "Bearer abc" gives "Bearer" and "abc", and further spaces
    // stay in the second part. Without a space the whole text is the scheme.
    const auto space = text->find(' ');
    if (space == std::string::npos)
        return AuthenticationHeaderValue(*text);
    return AuthenticationHeaderValue(text->substr(0, space), text->substr(space + 1));
}

void HttpContentHeaders::SetContentType(const std::optional<MediaTypeHeaderValue>& value) {
    if (!value) {
        Remove("Content-Type");
        return;
    }
    Set("Content-Type", value->ToString());
}

std::optional<MediaTypeHeaderValue> HttpContentHeaders::ContentType() const {
    const auto text = TryGetValue("Content-Type");
    if (!text)
        return std::nullopt;
    return MediaTypeHeaderValue::TryParse(*text);
}

} // namespace Platform::Http
