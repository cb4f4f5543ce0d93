/*
 * Checks how the application's data directory is chosen and created, and how the temporary one
 * used by other tests behaves. An explicit path comes first, then the app's own variable, then the
 * XDG data home, then a folder below HOME. The process-wide path and environment are changed for
 * each case, so both are put back afterwards.
 */
#include "platform/storage/DataDirectory.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>

using namespace Platform::Storage;

namespace {

// Sets or unsets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may become invalid when
        // setenv changes the variable.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(DataDirectoryTest, ResolvesInOrderAndCreatesPrivately) {
    TemporaryDataDirectory scratch; // somewhere to point the settings at
    const auto root = scratch.Path();
    struct Case {
        const char* name;
        // An absent value unsets the variable, while an empty string sets it to empty; the last
        // case depends on that difference.
        std::optional<std::string> setPath, setting, xdg, home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"explicit path wins", (root / "set").string(), (root / "env").string(), (root / "xdg").string(),
         (root / "home").string(), root / "set"},
        {"setting wins over XDG", std::nullopt, (root / "env").string(), (root / "xdg").string(),
         (root / "home").string(), root / "env"},
        {"XDG data home", std::nullopt, std::nullopt, (root / "xdg").string(), (root / "home").string(),
         root / "xdg" / "fieldapp"},
        {"relative XDG ignored", std::nullopt, std::nullopt, "relative/xdg", (root / "home").string(),
         root / "home" / ".local" / "share" / "fieldapp"},
        {"empty setting ignored", std::nullopt, "", std::nullopt, (root / "home").string(),
         root / "home" / ".local" / "share" / "fieldapp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment setting("FIELDAPP_DATA_DIR", c.setting);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        // Passing nullopt drops the path set by the scratch directory or by an earlier case, so
        // that the environment gets its turn.
        DataDirectory::SetPath(c.setPath ? std::optional<std::filesystem::path>(*c.setPath) : std::nullopt);
        EXPECT_EQ(DataDirectory::Path(), c.expected);
        struct stat info {};
        // Nothing in the test creates the folder, so its existence shows that Path() made it.
        ASSERT_EQ(::stat(c.expected.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // The last two cases expect the same folder; removing it makes each case create it anew
        // with its own mode.
        std::filesystem::remove_all(c.expected);
    }
    DataDirectory::SetPath(root);
}

TEST(DataDirectoryTest, TemporaryDirectoryIsFreshAndRemoved) {
    std::filesystem::path first;
    {
        TemporaryDataDirectory directory;
        first = directory.Path();
        EXPECT_EQ(DataDirectory::Path(), first);
        EXPECT_TRUE(std::filesystem::is_empty(first));
        TemporaryDataDirectory second;
        // Both directories are alive at this point, so their paths have to differ.
        EXPECT_NE(second.Path(), first);
    }
    EXPECT_FALSE(std::filesystem::exists(first));
}
