#pragma once

#include <string_view>

// The fixed texts of server access: paths, header names and values, media types, and the two texts that the
// screens share with it (LoginTokenKey, PathSeparator). Paths are relative: they resolve against a server's
// base address, which is its root followed by PathSeparator.
namespace ApiConstants {

inline constexpr std::string_view PathSeparator = "/";
inline constexpr std::string_view JsonMediaType = "application/json";
inline constexpr std::string_view PhotoMediaType = "image/jpeg";

// Default request headers: the first on all four clients, the second on the two shared clients only.
inline constexpr std::string_view ServerHeaderName = "X-Field-Server";
inline constexpr std::string_view PrimaryServerHeaderValue = "kvar";
inline constexpr std::string_view SecondaryServerHeaderValue = "cargomind";
inline constexpr std::string_view CommonHeaderName = "X-Field-Client";
inline constexpr std::string_view DefaultHeaderValue = "field-app/1";
inline constexpr std::string_view AuthorizationScheme = "Bearer";

// The application property dictionary's key of the login token.
inline constexpr std::string_view LoginTokenKey = "LoginToken";

// Request helpers of both API classes.
inline constexpr std::string_view ReachabilityPath = "ping";
inline constexpr std::string_view AlternateReachabilityPath = "status";
inline constexpr std::string_view UploadPartHeaderName = "X-Photo-Reference";
// The file upload goes to UploadUrlPrefix <file name> UploadUrlInfix1 <first part> UploadUrlInfix2 <second part>.
inline constexpr std::string_view UploadUrlPrefix = "uploads/";
inline constexpr std::string_view UploadUrlInfix1 = "/";
inline constexpr std::string_view UploadUrlInfix2 = "/";

// KVAR services.
inline constexpr std::string_view QuantitiesPath = "quantities";
inline constexpr std::string_view PeriodsPath = "periods";
inline constexpr std::string_view SubmitPeriodPath = "periods/request";
inline constexpr std::string_view ItemsPath = "items";
inline constexpr std::string_view ItemPathPrefix = "items/";
inline constexpr std::string_view ItemActionOnePathPrefix = "actions/one/";
inline constexpr std::string_view ItemActionTwoPathPrefix = "actions/two/";
inline constexpr std::string_view LoginPath = "account/login";
inline constexpr std::string_view SendUserNamePath = "account/username";

// Cargomind services.
inline constexpr std::string_view RecordsPathPrefix = "records/";
inline constexpr std::string_view RecordPhotoPath = "records/photo";
inline constexpr std::string_view SecondaryLoginPath = "auth/login";
inline constexpr std::string_view CodeLookupPathPrefix = "codes/";
inline constexpr std::string_view CodeLookupAlternatePathPrefix = "codes/search/";
inline constexpr std::string_view PhotoUploadPathPrefix = "photos/";

} // namespace ApiConstants
