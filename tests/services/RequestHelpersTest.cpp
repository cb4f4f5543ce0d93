// JSON sends, reachability checks, StreamToContent and the file upload, against the sandbox.

#include "contracts/kvar/KvarRecord01.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "services/PrimaryApiClient.h"
#include "services/SecondaryApiClient.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ServicesTest;
using namespace Platform::Http;
using Sandbox::Fault;

namespace {

class RequestHelpersTest : public ServicesFixture {};

TEST_F(RequestHelpersTest, JsonSendsUseTheirVerbAndReturnAnyStatus) {
    KVAR::ApiModels::KvarRecord01 record;
    record.FirstText = "ann\xC3\xA9";
    const auto posted = PrimaryApiClient::PostJsonAsync("account/login", record).Result();
    EXPECT_EQ(posted->StatusCode(), 401); // returned, not raised
    auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/api/account/login");
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.Body, "{\"FirstText\":\"ann\xC3\xA9\",\"SecondText\":null}");

    Cargomind().SetFault("PUT", "/api/anything", Fault::WithStatus(500));
    const auto put = SecondaryApiClient::PutJsonAsync("anything", record).Result();
    EXPECT_EQ(put->StatusCode(), 500);
    request = OnlyRequest(Cargomind());
    EXPECT_EQ(request.Method, "PUT");
    EXPECT_EQ(request.Header("Accept"), "application/json");
}

TEST_F(RequestHelpersTest, ReachabilityIsASuccessStatusAndNothingElse) {
    EXPECT_TRUE(PrimaryApiClient::IsServerReachableAsync().Result());
    EXPECT_TRUE(SecondaryApiClient::IsServerReachableAsync().Result());
    // Second request to this server in the test, so its log holds two entries and the check below
    // reads the last one instead of using OnlyRequest.
    EXPECT_TRUE(SecondaryApiClient::IsAlternatePathReachableAsync().Result());
    EXPECT_EQ(OnlyRequest(Kvar()).Target, "/api/ping");
    EXPECT_EQ(Cargomind().Requests().back().Target, "/api/status");

    // Each SetFault replaces the previous one for the same verb and path. A dropped connection
    // must give false as well, without an exception leaving Result().
    for (auto fault : {Fault::WithStatus(404), Fault::WithStatus(500), Fault::Dropped()}) {
        Kvar().SetFault("GET", "/api/ping", fault);
        Cargomind().SetFault("GET", "/api/status", fault);
        EXPECT_FALSE(PrimaryApiClient::IsServerReachableAsync().Result());
        EXPECT_FALSE(SecondaryApiClient::IsAlternatePathReachableAsync().Result());
    }
    // The body is not read: a success with a body that is not JSON still counts.
    Kvar().SetFault("GET", "/api/ping", Fault::WithBody(Fault::BodyKind::NonJson));
    EXPECT_TRUE(PrimaryApiClient::IsServerReachableAsync().Result());
}

TEST_F(RequestHelpersTest, StreamToContentCopiesTheWholeStream) {
    // Zero must give empty content. The sizes around 16384 catch a copy that stops or loses a byte
    // at that boundary, and 40000 passes it twice with 7232 bytes left over.
    for (std::size_t size : {0u, 1u, 16383u, 16384u, 16385u, 40000u}) {
        std::vector<std::uint8_t> bytes(size);
        // The i / 256 term makes each block of 256 bytes one higher than the block before: i = 0
        // gives 0, i = 256 gives 7936 + 1, which is 1 as a byte. Without it every block would be
        // alike and a repeated or swapped one would go unnoticed.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 31 + i / 256);
        Platform::Storage::MemoryStream stream(bytes, false);
        const auto content = PrimaryApiClient::StreamToContent(stream);
        EXPECT_EQ(content->Bytes(), bytes) << size;
        EXPECT_FALSE(content->Headers().ContentType().has_value());
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(size)); // read to its end, left open
        EXPECT_TRUE(stream.CanRead());
    }
}

// Signs in to the Kvar server after the base set-up has emptied the properties; a test that
// uploads to the other server has to replace the token.
class UploadFileTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        StoreLoginToken(KvarToken());
    }

    // Reuses the Photos folder, so one test can write several files, and replaces a file of the
    // same name. The stream is closed before the path is returned, so an upload finds the complete
    // file.
    std::string WritePhoto(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto folder =
            Platform::Storage::FileSystem::Current()
                .LocalStorage()
                ->CreateFolderAsync("Photos", Platform::Storage::CreationCollisionOption::OpenIfExists)
                .Result();
        const auto file = folder->CreateFileAsync(name, Platform::Storage::CreationCollisionOption::ReplaceExisting).Result();
        auto stream = file->OpenAsync(Platform::Storage::FileAccess::ReadAndWrite).Result();
        stream->Write(bytes);
        stream->Close();
        return file->Path();
    }

    // A member, so that it exists before SetUp and until the test is over, around every file that
    // WritePhoto creates.
    Platform::Storage::TemporaryDataDirectory data_;
};

TEST_F(UploadFileTest, SendsOneUnnamedPartWithItsHeaderToTheBuiltUrl) {
    const auto photo = JpegBytes();
    const std::string path = WritePhoto("A1b2C-20240513_101500.jpg", photo);
    // The two path parts are percent-encoded, the header value is not: REF/7 becomes REF%2F7 in
    // the URL, while REF 7 - Gate keeps its spaces in the part.
    ASSERT_TRUE(PrimaryApiClient::UploadFileAsync(path, "first part", "REF/7", "REF 7 - Gate").Result());

    const auto request = OnlyRequest(Kvar());
    EXPECT_EQ(request.Method, "POST");
    // Only the file name of the multi-segment path, then the two parts in order, each as one path segment.
    EXPECT_EQ(request.Target, "/api/uploads/A1b2C-20240513_101500.jpg/first%20part/REF%2F7");
    // The boundary is read from the header and the whole body rebuilt around it, so an extra name,
    // file name or header in the part would fail. The prefix is asserted first because the text
    // after it is cut out by length.
    const std::string contentType = *request.Header("Content-Type");
    ASSERT_TRUE(contentType.starts_with("multipart/form-data; boundary="));
    const std::string boundary = contentType.substr(std::string("multipart/form-data; boundary=").size());
    EXPECT_EQ(request.Body, "--" + boundary +
                                "\r\nContent-Disposition: form-data\r\nContent-Type: image/jpeg\r\n"
                                "X-Photo-Reference: REF 7 - Gate\r\n\r\n" +
                                std::string(photo.begin(), photo.end()) + "\r\n--" + boundary + "--\r\n");
}

TEST_F(UploadFileTest, AnEmptyPartHeaderValueIsSentEmpty) {
    StoreLoginToken(CargomindToken()); // each server takes only its own tokens
    ASSERT_TRUE(SecondaryApiClient::UploadFileAsync(WritePhoto("x.jpg", JpegBytes()), "a", "b", "").Result());
    const auto parts = PartsOf(OnlyRequest(Cargomind()));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].Headers, (Sandbox::HeaderList{{"Content-Disposition", "form-data"},
                                                     {"Content-Type", "image/jpeg"},
                                                     {"X-Photo-Reference", ""}}));
}

TEST_F(UploadFileTest, EveryFailureIsFalse) {
    const std::string path = WritePhoto("y.jpg", JpegBytes());
    // A missing file and a header value that could split the part send nothing.
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync(path + ".missing", "a", "b", "c").Result());
    // Written unchanged, the line break would end the reference header and make X-Injected a
    // header of its own.
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync(path, "a", "b", "ref\r\nX-Injected: 1").Result());
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync("relative.jpg", "a", "b", "c").Result());
    EXPECT_TRUE(Kvar().Requests().empty());

    // Only files of the app's storage folder are sent: nothing else on the device, however the path leads.
    const auto local = Platform::Storage::FileSystem::Current().LocalStorage()->Path();
    // A real JPEG next to the storage folder, so neither a missing file nor bad content can
    // explain the refusals below.
    const auto outside = std::filesystem::path(local).parent_path() / "outside.jpg";
    {
        const auto bytes = JpegBytes();
        std::ofstream(outside, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    }
    // The link's own path lies inside the folder and only its target outside, so comparing path
    // text would not be enough. Photos exists already, because WritePhoto made it.
    std::filesystem::create_symlink(outside, local + "/Photos/link.jpg");
    // The third path climbs back out: Photos/.. is the storage folder, the next .. its parent,
    // which holds outside.jpg.
    for (const std::string& elsewhere : {outside.string(), local + "/../outside.jpg",
                                         local + "/Photos/../../outside.jpg", local + "/Photos/link.jpg",
                                         std::string("/etc/hostname")}) {
        EXPECT_FALSE(PrimaryApiClient::UploadFileAsync(elsewhere, "a", "b", "c").Result()) << elsewhere;
        EXPECT_FALSE(SecondaryApiClient::UploadFileAsync(elsewhere, "a", "b", "c").Result()) << elsewhere;
    }
    EXPECT_TRUE(Kvar().Requests().empty());
    EXPECT_TRUE(Cargomind().Requests().empty());
    // A path inside that takes a detour is still the same file.
    EXPECT_TRUE(PrimaryApiClient::UploadFileAsync(local + "/Photos/../Photos/y.jpg", "a", "b", "c").Result());
    EXPECT_EQ(OnlyRequest(Kvar()).Target, "/api/uploads/y.jpg/a/b");
    Kvar().ClearRequests();

    Kvar().SetFault("POST", "/api/uploads/*", Fault::WithStatus(500));
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync(path, "a", "b", "c").Result());
    Kvar().SetFault("POST", "/api/uploads/*", Fault::Dropped());
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync(path, "a", "b", "c").Result());
    // The body is not read: the server's answer only counts by its status.
    Kvar().SetFault("POST", "/api/uploads/*", Fault::WithJsonBody("false"));
    EXPECT_TRUE(PrimaryApiClient::UploadFileAsync(path, "a", "b", "c").Result());
    // Not a JPEG: the sandbox refuses it.
    Kvar().ClearFaults();
    // With the fault above still set, its answer would count as success and hide the refusal.
    EXPECT_FALSE(PrimaryApiClient::UploadFileAsync(WritePhoto("z.jpg", {1, 2, 3}), "a", "b", "c").Result());
}

} // namespace
