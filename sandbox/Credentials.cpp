#include "sandbox/Credentials.h"

#include "sandbox/PathText.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace Sandbox {
namespace {

constexpr std::size_t HashBytes = 32;

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes available");
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

std::string FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigitValue(hex[i]);
        const int low = HexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0)
            throw std::invalid_argument("not a hex digit");
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string Derive(std::string_view password, std::string_view salt, int iterations) {
    std::string hash(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(hash.size()),
                          reinterpret_cast<unsigned char*>(hash.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return hash;
}

} // namespace

Credentials Credentials::Load(const std::filesystem::path& usersFile) {
    std::ifstream in(usersFile);
    if (!in)
        throw std::runtime_error("cannot open users file " + usersFile.string());
    Credentials credentials;
    try {
        const auto document = nlohmann::json::parse(in);
        for (const auto& entry : document.at("Users")) {
            User user;
            user.DisplayName = entry.at("DisplayName").get<std::string>();
            user.Salt = FromHex(entry.at("Salt").get<std::string>());
            user.Hash = FromHex(entry.at("PasswordHash").get<std::string>());
            user.Iterations = entry.at("Iterations").get<int>();
            if (user.Iterations < 1 || user.Hash.size() != HashBytes)
                throw std::invalid_argument("bad iteration count or hash length");
            credentials.users_.insert_or_assign(entry.at("UserName").get<std::string>(), std::move(user));
        }
    } catch (const std::exception& error) {
        throw std::runtime_error("bad users file " + usersFile.string() + ": " + error.what());
    }
    credentials.stranger_.Salt = RandomBytes(16);
    credentials.stranger_.Hash = RandomBytes(HashBytes);
    credentials.stranger_.Iterations = 1;
    for (const auto& [name, user] : credentials.users_)
        credentials.stranger_.Iterations = std::max(credentials.stranger_.Iterations, user.Iterations);
    return credentials;
}

std::optional<std::string> Credentials::Verify(std::string_view userName, std::string_view password) const {
    const auto found = users_.find(userName);
    const User& user = found == users_.end() ? stranger_ : found->second;
    const std::string hash = Derive(password, user.Salt, user.Iterations);
    if (CRYPTO_memcmp(hash.data(), user.Hash.data(), HashBytes) != 0 || found == users_.end())
        return std::nullopt;
    return user.DisplayName;
}

bool Credentials::Knows(std::string_view userName) const {
    return users_.find(userName) != users_.end();
}

std::string Credentials::MakeEntry(std::string_view userName, std::string_view displayName, std::string_view password,
                                   int iterations) {
    const std::string salt = RandomBytes(16);
    return nlohmann::json{{"UserName", userName},
                          {"DisplayName", displayName},
                          {"Salt", ToHex(salt)},
                          {"Iterations", iterations},
                          {"PasswordHash", ToHex(Derive(password, salt, iterations))}}
        .dump();
}

namespace {

SteadyNow OrSteadyClock(SteadyNow now) {
    if (now)
        return now;
    return [] { return std::chrono::steady_clock::now(); };
}

} // namespace

TokenStore::TokenStore(std::chrono::steady_clock::duration lifetime, SteadyNow now)
    : lifetime_(lifetime), now_(OrSteadyClock(std::move(now))) {}

std::string TokenStore::Issue() {
    std::string token = ToHex(RandomBytes(32));
    const auto now = now_();
    std::lock_guard lock(mutex_);
    std::erase_if(expiries_, [&](const auto& entry) { return entry.second <= now; });
    expiries_.insert_or_assign(token, now + lifetime_);
    return token;
}

bool TokenStore::IsValid(std::string_view token) const {
    const auto now = now_();
    std::lock_guard lock(mutex_);
    const auto found = expiries_.find(token);
    return found != expiries_.end() && now < found->second;
}

LoginThrottle::LoginThrottle(SteadyNow now) : now_(OrSteadyClock(std::move(now))) {}

void LoginThrottle::ForgetOld(std::chrono::steady_clock::time_point now) {
    std::erase_if(records_, [&](const auto& entry) {
        return now - entry.second.WindowStart >= Window && entry.second.Attempts == 0;
    });
}

std::optional<std::chrono::seconds> LoginThrottle::Locked(std::string_view userName) {
    const auto now = now_();
    std::lock_guard lock(mutex_);
    const auto found = records_.find(userName);
    if (found == records_.end() || found->second.Failures < MaxFailures)
        return std::nullopt;
    const auto left = found->second.WindowStart + Window - now;
    if (left <= std::chrono::steady_clock::duration::zero()) {
        records_.erase(found);
        return std::nullopt;
    }
    return std::chrono::ceil<std::chrono::seconds>(left);
}

LoginThrottle::Record& LoginThrottle::Current(std::string_view userName, std::chrono::steady_clock::time_point now) {
    auto found = records_.find(userName);
    // A window that has passed starts again, unless attempts of it are still under way.
    if (found != records_.end() && now - found->second.WindowStart >= Window && found->second.Attempts == 0) {
        records_.erase(found);
        found = records_.end();
    }
    if (found != records_.end())
        return found->second;
    // A flood of invented names must not grow the table without end.
    if (records_.size() >= MaxTrackedNames)
        ForgetOld(now);
    if (records_.size() >= MaxTrackedNames)
        records_.erase(records_.begin());
    return records_.emplace(std::string(userName), Record{0, 0, now}).first->second;
}

std::optional<std::chrono::seconds> LoginThrottle::Begin(std::string_view userName) {
    const auto now = now_();
    std::lock_guard lock(mutex_);
    auto& record = Current(userName, now);
    if (record.Failures + record.Attempts >= MaxFailures) {
        const auto left = record.WindowStart + Window - now;
        return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(left));
    }
    ++record.Attempts;
    return std::nullopt;
}

void LoginThrottle::Failed(std::string_view userName) {
    const auto now = now_();
    std::lock_guard lock(mutex_);
    auto& record = Current(userName, now);
    // The end of an attempt that Begin took counts in the window it began in.
    if (record.Attempts > 0)
        --record.Attempts;
    ++record.Failures;
}

void LoginThrottle::Succeeded(std::string_view userName) {
    std::lock_guard lock(mutex_);
    if (const auto found = records_.find(userName); found != records_.end())
        records_.erase(found);
}

} // namespace Sandbox
