#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Json {

// A JSON text that does not give the expected record: malformed or truncated text, a value of the wrong type,
// a number out of range. The message names the record and member and where in the text it was:
//     "KvarRecord05.Value: expected a number, found a string (at $[0].Entries[1].Lines[0].Value)"
class JsonException : public std::runtime_error {
public:
    JsonException(std::string record, std::string member, std::string path, std::string reason);

    const std::string& Record() const { return record_; } // the record type being read
    const std::string& Member() const { return member_; } // its member, or empty when the record itself is wrong
    const std::string& Path() const { return path_; }     // "$", "$[3]", "$.Entries[0].Id"
    const std::string& Reason() const { return reason_; }

private:
    std::string record_;
    std::string member_;
    std::string path_;
    std::string reason_;
};

} // namespace Platform::Json
