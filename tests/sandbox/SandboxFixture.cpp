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

// NOTE: under ThreadSanitizer only. libstdc++ counts the references of an exception (std::exception_ptr, the
// exception being handled) and of std::runtime_error's message in code built without the sanitizer, so when a
// task's exception is read by the awaiting thread and later freed by the thread that completed the task, the
// counting that orders the two is invisible and a race is reported that is none. These reports are
// suppressed for the test programs that share this file; every other race still fails them.
extern "C" const char* __tsan_default_suppressions() {
    return "race:std::__exception_ptr::exception_ptr::_M_release\n"
           "race:std::runtime_error::~runtime_error\n";
}
