#pragma once

#include <string>
#include <string_view>

namespace Platform::Http {

// An absolute http or https URI, split into the parts that requests need.
class Uri {
public:
    // Throws UriFormatException unless the text is an absolute http(s) URI with a host and without white space
    // or control characters.
    explicit Uri(std::string_view text);

    const std::string& Scheme() const { return scheme_; }        // lower case: "http" or "https"
    const std::string& Host() const { return host_; }            // as written; IPv6 without brackets
    const std::string& Authority() const { return authority_; }  // host and port as written (no user info)
    const std::string& PathAndQuery() const { return pathAndQuery_; } // at least "/"
    std::string ToString() const;

    // True for "localhost", 127.0.0.0/8 and ::1: the only hosts that plain http may reach.
    bool IsLoopback() const;

    // RFC 3986 reference resolution: an absolute reference stands alone, "/x" replaces the path, "x" replaces
    // the last segment of the base path ("http://h/api/" + "items" = "http://h/api/items"); dot segments are
    // removed. Throws UriFormatException for a reference with white space or control characters.
    static Uri Resolve(const Uri& base, std::string_view reference);

    // Percent-encodes everything but the unreserved characters (letters, digits, "-", ".", "_", "~"), so that
    // the text stays within one path segment: "a/b c" -> "a%2Fb%20c". UTF-8 bytes are encoded one by one.
    // Dots are left alone, so a text of dots only ("." or "..") is still a dot segment that Resolve removes.
    static std::string EscapeDataString(std::string_view text);

private:
    Uri() = default;
    static void CheckCharacters(std::string_view text);

    std::string scheme_;
    std::string authority_;
    std::string host_;
    std::string pathAndQuery_;
};

} // namespace Platform::Http
