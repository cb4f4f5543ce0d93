#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Sandbox {

// The users file: one JSON object {"Users": [...]} whose entries hold a user name, a display text and a salted
// PBKDF2-HMAC-SHA256 hash of the password. No password is kept in the file or in code.
class Credentials {
public:
    // Throws std::runtime_error naming the file and the cause when it cannot be read.
    [[nodiscard]] static Credentials Load(const std::filesystem::path& usersFile);

    // The user's display text when the password matches. An unknown user name costs the same hashing work as a
    // known one, so that the time taken does not tell which names exist.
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
    User stranger_; // hashed against for unknown names: a random salt and the users' highest iteration count
};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// Login tokens issued by one server: random, 256 bits, valid for a lifetime from their issue. Expired tokens
// are forgotten as new ones are issued, so the store stays as small as the set of live tokens.
class TokenStore {
public:
    static constexpr std::chrono::seconds DefaultLifetime = std::chrono::hours(12);

    explicit TokenStore(std::chrono::steady_clock::duration lifetime = DefaultLifetime, SteadyNow now = {});

    [[nodiscard]] std::string Issue();
    [[nodiscard]] bool IsValid(std::string_view token) const;

private:
    std::chrono::steady_clock::duration lifetime_;
    SteadyNow now_;
    mutable std::mutex mutex_;
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> expiries_;
};

// Failed logins per user name: after MaxFailures failures within the window the name is locked until the
// window that began with its first counted failure has passed. A success clears the name's count. Names are
// counted whether the server knows them or not, so a lock tells nothing about which names exist.
class LoginThrottle {
public:
    static constexpr int MaxFailures = 5;
    static constexpr std::chrono::seconds Window = std::chrono::minutes(5);
    static constexpr std::size_t MaxTrackedNames = 10000;

    explicit LoginThrottle(SteadyNow now = {});

    // The time left until the name may try again, or nothing when it may try now.
    [[nodiscard]] std::optional<std::chrono::seconds> Locked(std::string_view userName);
    // Takes one attempt for the name in the same step as the check: nothing when it may try now, and the attempt
    // then counts against the limit until Failed or Succeeded ends it; otherwise the time left. Attempts under
    // way on other threads count, so that parallel attempts cannot pass the limit between check and count.
    [[nodiscard]] std::optional<std::chrono::seconds> Begin(std::string_view userName);
    void Failed(std::string_view userName);
    void Succeeded(std::string_view userName);

private:
    struct Record {
        int Failures = 0;
        int Attempts = 0; // taken by Begin and not yet ended
        std::chrono::steady_clock::time_point WindowStart;
    };
    void ForgetOld(std::chrono::steady_clock::time_point now);
    // The name's record in its current window, made when there is none. The caller holds mutex_.
    Record& Current(std::string_view userName, std::chrono::steady_clock::time_point now);

    SteadyNow now_;
    std::mutex mutex_;
    std::map<std::string, Record, std::less<>> records_;
};

} // namespace Sandbox
