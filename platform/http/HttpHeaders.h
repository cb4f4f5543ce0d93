#pragma once

#include "platform/http/HeaderValues.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Http {

// An ordered list of header lines; names compare without regard to case. Every name and value is validated
// when it is added (HeaderFormatException), so a list never holds a line that could split a request.
//
// NOTE: a client's default headers are changed by one thread (a fetch that refreshes Authorization) while
// other threads send requests that copy them; every member therefore takes the list's own lock.
class HttpHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(const HttpHeaders& other);
    HttpHeaders& operator=(const HttpHeaders& other);
    virtual ~HttpHeaders() = default;

    void Add(std::string_view name, std::string_view value);
    // Removes every line of that name; false when there was none.
    bool Remove(std::string_view name);
    bool Contains(std::string_view name) const;
    std::vector<std::string> GetValues(std::string_view name) const;
    // The values of that name joined with ", ", or nothing.
    std::optional<std::string> TryGetValue(std::string_view name) const;
    std::vector<Entry> Entries() const;
    std::size_t Count() const;
    void Clear();

protected:
    // Replaces every line of that name with one line at the place of the first (or at the end).
    void Set(std::string_view name, std::string value);
    void AddValidated(std::string_view name, std::string value);

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The headers of a request, or a client's default request headers.
class HttpRequestHeaders : public HttpHeaders {
public:
    // The Accept values, as one collection: Add appends a value, Clear removes them all.
    class AcceptCollection {
    public:
        void Add(const MediaTypeWithQualityHeaderValue& value) { headers_.AddValidated("Accept", value.ToString()); }
        void Clear() { headers_.Remove("Accept"); }
        std::size_t Count() const { return headers_.GetValues("Accept").size(); }

    private:
        friend class HttpRequestHeaders;
        explicit AcceptCollection(HttpRequestHeaders& headers) : headers_(headers) {}
        HttpRequestHeaders& headers_;
    };

    AcceptCollection Accept() { return AcceptCollection(*this); }

    // One Authorization line, replacing any earlier one; nothing removes it.
    void SetAuthorization(const std::optional<AuthenticationHeaderValue>& value);
    std::optional<AuthenticationHeaderValue> Authorization() const;
};

// The headers of a content: its type, and any further lines (a multipart part's own headers).
class HttpContentHeaders : public HttpHeaders {
public:
    void SetContentType(const std::optional<MediaTypeHeaderValue>& value);
    std::optional<MediaTypeHeaderValue> ContentType() const;
};

} // namespace Platform::Http
