#pragma once

#include "sandbox/SandboxHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace SandboxTest {

inline constexpr const char* UserName = "test.user";
inline constexpr const char* Password = "pa55 word";
inline constexpr const char* DisplayText = "Test User";

// A fresh folder under the test temp folder, unique per process and call.
std::filesystem::path FreshFolder(const std::string& stem);

// Options for a sandbox on free loopback ports, with the shipped sample data, a users file holding
// UserName/Password and a fresh upload folder.
Sandbox::SandboxOptions TestOptions();

} // namespace SandboxTest
