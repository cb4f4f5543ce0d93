#pragma once

#include <string_view>

// JSON member names of the records that the sandbox reads itself; everything else it serves as stored.
namespace Sandbox::ContractNames {

inline constexpr std::string_view Id = "Id";           // ItemRecord, KvarRecord04, RecordEntry
inline constexpr std::string_view Entries = "Entries"; // ItemRecord
inline constexpr std::string_view Key = "Key";         // CodeLookupResult

// The two-text login records of both servers: request {user name, password}, response {token, display text}.
inline constexpr std::string_view KvarLoginUserName = "UserName";
inline constexpr std::string_view KvarLoginPassword = "Password";
inline constexpr std::string_view KvarLoginToken = "Token";
inline constexpr std::string_view KvarLoginDisplayText = "DisplayText";
inline constexpr std::string_view CargomindLoginUserName = "UserName";
inline constexpr std::string_view CargomindLoginPassword = "Password";
inline constexpr std::string_view CargomindLoginToken = "Token";
inline constexpr std::string_view CargomindLoginDisplayText = "DisplayText";

} // namespace Sandbox::ContractNames
