#pragma once

#include <string_view>

// JSON member names that the sandbox's look-ups read (or its generated items write) in the sample data (which it otherwise serves as stored);
// the tests check every data file against the records' field tables.
namespace Sandbox::ContractNames {

inline constexpr std::string_view Id = "Id";           // ItemRecord, KvarRecord04, RecordEntry
inline constexpr std::string_view Entries = "Entries"; // ItemRecord
inline constexpr std::string_view Number = "Number";   // ItemRecord
inline constexpr std::string_view Key = "Key";         // CodeLookupResult

} // namespace Sandbox::ContractNames
