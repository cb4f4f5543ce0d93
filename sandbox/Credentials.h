#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Sandbox {

// The users file: one JSON object {"Users": [...]} whose entries hold a user name, a display text and a salted
// PBKDF2-HMAC-SHA256 hash of the password. No password is kept in the file or in code.
class Credentials {
public:
    // Throws std::runtime_error naming the file and the cause when it cannot be read.
    [[nodiscard]] static Credentials Load(const std::filesystem::path& usersFile);

    // The user's display text when the password matches.
    [[nodiscard]] std::optional<std::string> Verify(std::string_view userName, std::string_view password) const;
    [[nodiscard]] bool Knows(std::string_view userName) const;

    // One users-file entry (a JSON object text) for this user, with a fresh random salt.
    [[nodiscard]] static std::string MakeEntry(std::string_view userName, std::string_view displayName,
                                               std::string_view password, int iterations = 120000);

private:
    struct User {
        std::string DisplayName;
        std::string Salt; // raw bytes
        std::string Hash; // raw bytes
        int Iterations = 0;
    };
    std::map<std::string, User, std::less<>> users_;
};

// Login tokens issued by one server: random, 256 bits, valid until the server stops.
class TokenStore {
public:
    [[nodiscard]] std::string Issue();
    [[nodiscard]] bool IsValid(std::string_view token) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> tokens_;
};

} // namespace Sandbox
