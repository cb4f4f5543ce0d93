/*
 * Exercises file and folder storage on a real disk inside a temporary data directory, which each
 * test creates before it asks for local storage. Operations return tasks, and Result() either
 * yields the file or folder or throws the stored error. The tests separate three kinds of failure:
 * bad names, paths or options are invalid arguments, absent items are not found, and collisions
 * are storage errors. The last two tests keep names and full paths from reaching outside a folder,
 * also by way of symbolic links.
 */
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace Platform::Storage;

namespace {

// Reads through the standard library rather than the storage classes, so it checks what is really
// on disk. A file that can't be opened gives an empty string, which fails a comparison with any
// expected content.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::shared_ptr<StorageFile>& file, const std::string& text) {
    auto stream = file->OpenAsync(FileAccess::ReadAndWrite).Result();
    stream->Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // Closed before returning, because callers read the same path through a separate stream
    // straight afterwards.
    stream->Close();
}

} // namespace

TEST(FileSystemTest, FolderIsCreatedOnceAndOpenedOnTheNextLaunch) {
    TemporaryDataDirectory directory;
    auto local = FileSystem::Current().LocalStorage();
    EXPECT_TRUE(std::filesystem::path(local->Path()).is_absolute());
    auto photos = local->CreateFolderAsync("Photos", CreationCollisionOption::OpenIfExists).Result();
    EXPECT_EQ(photos->Name(), "Photos");
    // The unnamed stream is destroyed at the end of the statement, so the bytes are on file before
    // the folder is opened again.
    std::ofstream(std::filesystem::path(photos->Path()) / "kept.jpg") << "jpeg";

    // Next launch: a new local folder object, the same folder on disk, its content untouched.
    auto again = FileSystem::Current().LocalStorage()->CreateFolderAsync("Photos", CreationCollisionOption::OpenIfExists)
                     .Result();
    EXPECT_EQ(again->Path(), photos->Path());
    EXPECT_EQ(ReadText(std::filesystem::path(again->Path()) / "kept.jpg"), "jpeg");
    EXPECT_EQ(FileSystem::Current().LocalStorage()->GetFolderAsync("Photos").Result()->Path(), photos->Path());

    // The same name gives different errors by option: refusing an existing folder is a storage
    // error, while replacing one isn't supported for folders at all and counts as an invalid
    // argument.
    EXPECT_THROW(local->CreateFolderAsync("Photos", CreationCollisionOption::FailIfExists).Result(), StorageError);
    EXPECT_THROW(local->CreateFolderAsync("Photos", CreationCollisionOption::ReplaceExisting).Result(),
                 std::invalid_argument);
    EXPECT_THROW(local->GetFolderAsync("Missing").Result(), NotFoundError);
    std::ofstream(std::filesystem::path(local->Path()) / "plain") << "x";
    EXPECT_THROW(local->GetFolderAsync("plain").Result(), NotFoundError) << "a file is no folder";
    // OpenIfExists accepts only an existing folder; a plain file holding the name is a collision.
    EXPECT_THROW(local->CreateFolderAsync("plain", CreationCollisionOption::OpenIfExists).Result(), StorageError);
}

TEST(FileSystemTest, CreateReplaceWriteAndFindByFullPath) {
    TemporaryDataDirectory directory;
    auto folder = FileSystem::Current().LocalStorage()->CreateFolderAsync("Photos", CreationCollisionOption::OpenIfExists)
                      .Result();
    auto file = folder->CreateFileAsync("1234_photo.jpg", CreationCollisionOption::ReplaceExisting).Result();
    EXPECT_EQ(file->Name(), "1234_photo.jpg");
    WriteAll(file, "a long first photo");

    // Replacing leaves nothing of the old content behind, even when the new one is shorter.
    auto replaced = folder->CreateFileAsync("1234_photo.jpg", CreationCollisionOption::ReplaceExisting).Result();
    // Five bytes follow a text of eighteen. Had the file been opened without being emptied, it
    // would now read "shortg first photo".
    WriteAll(replaced, "short");
    const std::string fullPath = folder->Path() + "/" + "1234_photo.jpg";
    EXPECT_EQ(replaced->Path(), fullPath);
    EXPECT_EQ(ReadText(fullPath), "short");

    auto found = FileSystem::Current().GetFileFromPathAsync(fullPath).Result();
    auto reader = found->OpenAsync(FileAccess::Read).Result();
    std::vector<std::uint8_t> buffer(64);
    // The buffer has room for 64 bytes, and Read returns the number actually delivered, here the
    // five of "short".
    EXPECT_EQ(reader->Read(buffer), 5u);
    EXPECT_FALSE(reader->CanWrite());

    EXPECT_THROW(folder->CreateFileAsync("1234_photo.jpg", CreationCollisionOption::FailIfExists).Result(),
                 StorageError);
    // Opening an existing file this way must not empty it, unlike ReplaceExisting above.
    auto opened = folder->CreateFileAsync("1234_photo.jpg", CreationCollisionOption::OpenIfExists).Result();
    EXPECT_EQ(ReadText(opened->Path()), "short");
}

TEST(FileSystemTest, MissingFilesAndBadPathsAreErrors) {
    TemporaryDataDirectory directory;
    auto local = FileSystem::Current().LocalStorage();
    auto& files = FileSystem::Current();
    EXPECT_THROW(files.GetFileFromPathAsync(local->Path() + "/missing.jpg").Result(), NotFoundError);
    EXPECT_THROW(files.GetFileFromPathAsync(local->Path()).Result(), NotFoundError) << "a folder is no file";
    // A relative path is refused for its form, before the question of whether such a file exists
    // matters.
    EXPECT_THROW(files.GetFileFromPathAsync("relative/photo.jpg").Result(), std::invalid_argument);

    auto file = local->CreateFileAsync("gone.jpg", CreationCollisionOption::ReplaceExisting).Result();
    // The file object outlives the file on disk, so the absence is noticed only when it is opened.
    std::filesystem::remove(file->Path());
    auto open = file->OpenAsync(FileAccess::Read);
    // Calling OpenAsync doesn't throw; the failure is held in the task, already faulted here
    // without a wait, and comes out at Result().
    EXPECT_TRUE(open.IsFaulted());
    EXPECT_THROW(open.Result(), NotFoundError);
}

TEST(FileSystemTest, NamesCannotLeaveTheirFolder) {
    TemporaryDataDirectory directory;
    auto local = FileSystem::Current().LocalStorage();
    // The last name is given its length of 3, since a string built from the bare literal would
    // stop at the zero byte and become the ordinary name "a".
    const std::string names[] = {"", ".", "..", "../escape.jpg", "sub/photo.jpg", "/etc/passwd",
                                 std::string("a\0b", 3)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // All three calls have to refuse each name, including the lookup, so a bad name is
        // reported as such and not as a missing folder.
        EXPECT_THROW(local->CreateFolderAsync(name, CreationCollisionOption::OpenIfExists).Result(),
                     std::invalid_argument);
        EXPECT_THROW(local->GetFolderAsync(name).Result(), std::invalid_argument);
        EXPECT_THROW(local->CreateFileAsync(name, CreationCollisionOption::ReplaceExisting).Result(),
                     std::invalid_argument);
    }
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "escape.jpg"));
    // Dots inside a name are ordinary characters.
    EXPECT_NO_THROW(local->CreateFileAsync("..photo..jpg", CreationCollisionOption::ReplaceExisting).Result());
}

// The upload of a photo file asks the local storage folder for it: only files in that folder are handed out,
// however the path is written.
TEST(FileSystemTest, AFolderHandsOutOnlyItsOwnFilesByFullPath) {
    TemporaryDataDirectory directory;
    auto local = FileSystem::Current().LocalStorage();
    auto photos = local->CreateFolderAsync("Photos", CreationCollisionOption::OpenIfExists).Result();
    WriteAll(photos->CreateFileAsync("p.jpg", CreationCollisionOption::ReplaceExisting).Result(), "jpeg");
    const auto outside = directory.Path() / "outside.jpg";
    std::ofstream(outside) << "secret";
    // Both links sit inside Photos but lead out of local storage: one straight to the outside
    // file, the other to the folder that holds it. Their paths look inside when judged by text
    // alone.
    std::filesystem::create_symlink(outside, std::filesystem::path(photos->Path()) / "link.jpg");
    std::filesystem::create_directory_symlink(directory.Path(), std::filesystem::path(photos->Path()) / "up");

    const std::string inside = local->Path();
    // The second spelling goes up from Photos, back down into it and through a dot, and still
    // names the same file, so it has to be accepted.
    for (const std::string& path : {inside + "/Photos/p.jpg", inside + "/Photos/../Photos/./p.jpg"}) {
        SCOPED_TRACE(path);
        const auto file = local->GetFileFromPathAsync(path).Result();
        EXPECT_EQ(file->Name(), "p.jpg");
        EXPECT_EQ(ReadText(file->Path()), "jpeg");
    }
    struct Row {
        std::string Path;
        bool NotFound; // else refused as outside or not a full path
    };
    // Where a path ends up decides the outcome. For example, Photos/../../outside.jpg climbs from
    // Photos to local storage, then one level above it, and is refused although the file exists.
    // The folder itself isn't one of its own files and is refused too, whereas Photos lies inside
    // but is no file, so it is only not found.
    const Row rows[] = {
        {outside.string(), false},
        {inside + "/../outside.jpg", false},
        {inside + "/Photos/../../outside.jpg", false},
        {inside + "/Photos/link.jpg", false},
        {inside + "/Photos/up/outside.jpg", false},
        {"/etc/hostname", false},
        {inside, false},
        {"Photos/p.jpg", false},
        {inside + "/Photos/missing.jpg", true},
        {inside + "/Photos", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Path);
        if (row.NotFound) {
            EXPECT_THROW(local->GetFileFromPathAsync(row.Path).Result(), NotFoundError);
        } else {
            // Refusal is a different error from absence, so a caller can tell a forbidden path
            // from a file that has gone.
            EXPECT_THROW(local->GetFileFromPathAsync(row.Path).Result(), std::invalid_argument);
        }
    }
}
