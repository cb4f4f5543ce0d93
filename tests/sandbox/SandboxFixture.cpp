#include "tests/sandbox/SandboxFixture.h"

#include "sandbox/Credentials.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace SandboxTest {

std::filesystem::path FreshFolder(const std::string& stem) {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::path(testing::TempDir()) /
                  (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

Sandbox::SandboxOptions TestOptions() {
    const auto folder = FreshFolder("sandbox");
    Sandbox::SandboxOptions options;
    options.KvarPort = 0;
    options.CargomindPort = 0;
    options.UsersFile = folder / "users.json";
    std::ofstream(*options.UsersFile) << R"({"Users": [)"
                                      << Sandbox::Credentials::MakeEntry(UserName, DisplayText, Password, 1000)
                                      << "]}";
    options.UploadFolder = folder / "uploads";
    return options;
}

} // namespace SandboxTest
