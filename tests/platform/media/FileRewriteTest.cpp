#include "platform/media/FileRewrite.h"

#include "platform/media/ImageError.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Fixtures;
using namespace Platform::Media;

namespace {

TEST(FileRewriteTest, ReplacesTheContentAndKeepsThePermissions)
{
    TemporaryFolder folder;
    const auto path = folder / "photo.jpg";
    WriteFile(path, std::vector<std::uint8_t>(5000, 7));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    const std::vector<std::uint8_t> replacement{1, 2, 3};
    ReplaceFileContents(path, replacement);

    EXPECT_EQ(ReadFile(path), replacement);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"photo.jpg"});
}

TEST(FileRewriteTest, RefusesWhatIsNotAnExistingFile)
{
    TemporaryFolder folder;
    EXPECT_THROW(ReplaceFileContents(folder / "missing.jpg", std::vector<std::uint8_t>{1}), ImageError);
    EXPECT_THROW(ReplaceFileContents(folder.Path(), std::vector<std::uint8_t>{1}), ImageError);
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
