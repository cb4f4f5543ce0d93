#pragma once

#include "platform/http/HttpExceptions.h"
#include "platform/http/HttpHeaders.h"
#include "platform/json/JsonReader.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::Http {

// A body laid out for sending: byte ranges in order, pointing into the contents (which the sender keeps alive)
// or into the framing texts held here. Multipart bodies are never copied into one buffer.
struct HttpBody {
    std::deque<std::string> Framing; // a deque never moves its elements, so the views stay valid
    std::vector<std::string_view> Segments;

    void AppendText(std::string text) {
        Framing.push_back(std::move(text));
        Segments.emplace_back(Framing.back());
    }
    void AppendView(std::string_view bytes) { Segments.push_back(bytes); }
    std::uint64_t Length() const;
    std::string ToString() const; // the whole body in one text (tests, small bodies)
};

namespace Detail {
template <class T>
struct IsVector : std::false_type {};
template <class R>
struct IsVector<std::vector<R>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class R>
struct IsOptional<std::optional<R>> : std::true_type {};
} // namespace Detail

// A request or response body with its content headers.
class HttpContent {
public:
    HttpContent() = default;
    HttpContent(const HttpContent&) = delete;
    HttpContent& operator=(const HttpContent&) = delete;
    virtual ~HttpContent() = default;

    HttpContentHeaders& Headers() { return headers_; }
    const HttpContentHeaders& Headers() const { return headers_; }

    virtual void WriteTo(HttpBody& body) const = 0;
    std::uint64_t Length() const;

    // The body is complete when a response is handed out, so these tasks are complete at once.
    Task<std::string> ReadAsStringAsync() const;
    Task<std::vector<std::uint8_t>> ReadAsByteArrayAsync() const;

    // Reads the body as JSON into T: a record with a field table, a std::vector of such records, a
    // std::optional of either (null gives nothing) or bool. The task fails with UnsupportedMediaTypeException
    // unless the content type is JSON (application/json, text/json or a "+json" type), and with
    // Json::JsonException when the text does not give a T.
    template <class T>
    Task<T> ReadAsAsync() const {
        try {
            return Task<T>::FromResult(ReadJson<T>());
        } catch (...) {
            return Task<T>::FromException(std::current_exception());
        }
    }

    // The same read at once, throwing what the task would fail with: awaiting a task hands out a copy of
    // its value, which a long list of records is worth sparing.
    template <class T>
    T ReadJson() const {
        HttpBody body;
        std::string joined;
        const std::string_view text = JsonText(body, joined);
        if constexpr (std::is_same_v<T, bool>)
            return Json::ReadBool(text);
        else if constexpr (Detail::IsVector<T>::value)
            return Json::ReadList<typename T::value_type>(text);
        else if constexpr (Detail::IsOptional<T>::value) {
            using Value = typename T::value_type;
            if constexpr (Detail::IsVector<Value>::value)
                return IsJsonNull(text) ? T() : T(Json::ReadList<typename Value::value_type>(text));
            else
                return Json::ReadOptional<Value>(text);
        } else {
            return Json::Read<T>(text);
        }
    }

protected:
    HttpContentHeaders headers_;

private:
    // The body after the content-type check: a view of the content's own bytes when they are in one piece
    // (a received body always is), else of the pieces joined in `joined`. `body` keeps the pieces alive.
    std::string_view JsonText(HttpBody& body, std::string& joined) const;
    static bool IsJsonNull(std::string_view text); // the JSON null, with any white space around it
};

// Bytes sent as they are; no content type until one is set.
class ByteArrayContent : public HttpContent {
public:
    explicit ByteArrayContent(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    void WriteTo(HttpBody& body) const override;

protected:
    std::vector<std::uint8_t> bytes_;
};

// A text in UTF-8 with the content type "<mediaType>; charset=utf-8"; the media type defaults to text/plain.
class StringContent : public ByteArrayContent {
public:
    explicit StringContent(std::string_view text, std::string_view charSet = "utf-8",
                           std::string_view mediaType = "text/plain");
};

} // namespace Platform::Http
