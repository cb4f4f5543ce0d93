#include "platform/media/CameraError.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/MediaCapture.h"
#include "platform/media/MediaPicker.h"
#include "platform/media/ScriptedImageSource.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "tests/platform/media/ImageFixtures.h"

#include <gtest/gtest.h>

using namespace Platform::Media;
using namespace Fixtures;

namespace {

std::vector<std::uint8_t> ReadAll(Platform::Storage::Stream& stream)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    while (const std::size_t count = stream.Read(chunk))
        bytes.insert(bytes.end(), chunk, chunk + count);
    return bytes;
}

// A phone photo: 3000 x 2000 upright, stored turned (recorded Right), with the camera's maker in EXIF.
std::vector<std::uint8_t> PhonePhoto()
{
    return WithApp1(EncodeJpeg(StoredQuadrants(2000, 3000, 6), 95), CameraExif(6));
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override { Camera::SetSource(camera_); }
    void TearDown() override
    {
        Camera::SetSource(nullptr);
        Camera::SetSetup({});
    }

    Platform::Storage::TemporaryDataDirectory data_;
    std::shared_ptr<ScriptedImageSource> camera_ = std::make_shared<ScriptedImageSource>();
};

using MediaPickerTest = CameraTest;

TEST_F(MediaPickerTest, WritesThePhotoBoundedAtItsQualityWithItsOrientationRecorded)
{
    MediaPickerOptions options;
    options.SaveMediaOnCapture = true;
    options.DefaultCamera = CameraDevice::Rear;
    options.MaxPixelDimension = 1800;
    options.PercentQuality = 95;
    const auto task = MediaPicker().TakePhotoAsync(options);
    EXPECT_FALSE(task.IsCompleted()) << "waits for the user";
    camera_->TakePhoto(PhonePhoto());
    const std::shared_ptr<MediaFile> file = task.Result();

    const auto first = file->GetStream();
    const auto second = file->GetStream();
    const auto jpeg = ReadAll(*first);
    EXPECT_EQ(ReadAll(*second), jpeg) << "every stream reads from the start";
    const JpegInfo info = ReadJpegInfo(jpeg);
    EXPECT_EQ(info.Width, 1800);
    EXPECT_EQ(info.Height, 1200);
    EXPECT_EQ(ReadOrientation(jpeg), ImageOrientation::Right);
    EXPECT_EQ(MakerOf(jpeg), "Fieldcam");
    EXPECT_EQ(UprightMismatch(DrawUpright(DecodeJpeg(jpeg), ImageOrientation::Right)), "");

    const auto saved = std::filesystem::directory_iterator(MediaPicker::SavedPhotosFolder());
    ASSERT_NE(saved, std::filesystem::directory_iterator());
    EXPECT_EQ(ReadFile(saved->path()), jpeg);
}

TEST_F(MediaPickerTest, APhotoWithinTheBoundKeepsTheCamerasBytes)
{
    const auto photo = PhonePhoto();
    camera_->TakePhoto(photo);
    MediaPickerOptions options;
    options.MaxPixelDimension = 3000;
    const auto file = MediaPicker().TakePhotoAsync(options).Result();
    EXPECT_EQ(ReadAll(*file->GetStream()), photo);
    EXPECT_FALSE(std::filesystem::exists(MediaPicker::SavedPhotosFolder()));
}

TEST_F(MediaPickerTest, CancelRefusalAndNoCameraEndTheTask)
{
    camera_->Cancel();
    EXPECT_TRUE(MediaPicker().TakePhotoAsync({}).IsCanceled());

    camera_->Refuse("camera permission refused");
    const auto refused = MediaPicker().TakePhotoAsync({});
    EXPECT_THROW(refused.Result(), CameraError);
    EXPECT_TRUE(refused.IsFaulted());

    camera_->SetHasCamera(false);
    EXPECT_THROW(MediaPicker().TakePhotoAsync({}).Result(), CameraError);

    camera_->SetHasCamera(true);
    camera_->TakePhoto({'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'});
    MediaPickerOptions bounded;
    bounded.MaxPixelDimension = 100;
    EXPECT_THROW(MediaPicker().TakePhotoAsync(bounded).Result(), CameraError)
        << "a capture that gives no picture fails";
}

TEST(MediaFileTest, IsEmptyUntilItsDataIsReady)
{
    MediaFile file;
    EXPECT_EQ(file.GetStream()->Length(), 0);
    file.SetData({1, 2, 3});
    EXPECT_EQ(file.GetStream()->Length(), 3);
}

using MediaCaptureTest = CameraTest;

TEST_F(MediaCaptureTest, DefaultsKeepFullSizeAndMetadataAndTurnUpright)
{
    MediaCapture& media = MediaCapture::Current();
    EXPECT_TRUE(media.Initialize().Result());
    EXPECT_TRUE(media.IsCameraAvailable());
    EXPECT_TRUE(media.IsTakePhotoSupported());

    MediaCaptureOptions options;
    EXPECT_EQ(options.CompressionQuality(), 100);
    EXPECT_FALSE(options.MaxWidthHeight.has_value());
    EXPECT_TRUE(options.RotateImage);
    EXPECT_TRUE(options.SaveMetaData);
    EXPECT_EQ(options.DefaultCamera, CameraDevice::Rear);
    options.Directory = "Secondary";
    options.Name = "42_20240102.jpg";

    camera_->TakePhoto(PhonePhoto());
    const auto file = media.TakePhotoAsync(options).Result();

    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Path(), (Platform::Media::Camera::Folder() / "Secondary" / "42_20240102.jpg").string());
    const auto jpeg = ReadFile(file->Path());
    EXPECT_EQ(ReadAll(*file->GetStream()), jpeg);
    const JpegInfo info = ReadJpegInfo(jpeg);
    EXPECT_EQ(info.Width, 2000);
    EXPECT_EQ(info.Height, 3000);
    EXPECT_EQ(ReadOrientation(jpeg), ImageOrientation::Up);
    EXPECT_EQ(MakerOf(jpeg), "Fieldcam");
    EXPECT_EQ(UprightMismatch(DecodeJpeg(jpeg)), "");
}

TEST_F(MediaCaptureTest, AppliesTheMaximumSizeAndClampedQuality)
{
    MediaCaptureOptions options;
    options.Name = "a.jpg";
    options.MaxWidthHeight = 1250;
    options.SetCompressionQuality(80);
    EXPECT_EQ(options.CompressionQuality(), 80);

    camera_->TakePhoto(PhonePhoto());
    const auto file = MediaCapture::Current().TakePhotoAsync(options).Result();
    const JpegInfo info = ReadJpegInfo(ReadFile(file->Path()));
    EXPECT_EQ(info.Width, 833);
    EXPECT_EQ(info.Height, 1250);

    options.SetCompressionQuality(150);
    EXPECT_EQ(options.CompressionQuality(), 100);
    options.SetCompressionQuality(-5);
    EXPECT_EQ(options.CompressionQuality(), 0);
}

TEST_F(MediaCaptureTest, ATakenNameGetsANumberAndKeepsTheEarlierPhoto)
{
    MediaCaptureOptions options;
    options.Directory = "Secondary";
    options.Name = "7_1200.jpg";
    camera_->TakePhoto(PhonePhoto());
    const auto small = EncodeJpeg(StoredQuadrants(64, 48, 1), 90);
    camera_->TakePhoto({small.begin(), small.end()});
    const auto first = MediaCapture::Current().TakePhotoAsync(options).Result();
    const auto second = MediaCapture::Current().TakePhotoAsync(options).Result();

    EXPECT_EQ(std::filesystem::path(second->Path()).filename(), "7_1200_1.jpg");
    EXPECT_EQ(ReadJpegInfo(ReadFile(first->Path())).Width, 2000);
    EXPECT_EQ(ReadJpegInfo(ReadFile(second->Path())).Width, 64);
}

TEST_F(MediaCaptureTest, CancelGivesNothingAndRefusalFails)
{
    camera_->Cancel();
    EXPECT_EQ(MediaCapture::Current().TakePhotoAsync({}).Result(), nullptr);
    camera_->Refuse("camera permission refused");
    EXPECT_THROW(MediaCapture::Current().TakePhotoAsync({}).Result(), CameraError);
}

// Names are built from scanned codes and server records: none may reach outside the camera folder.
TEST_F(MediaCaptureTest, DirectoriesAndNamesThatLeaveTheFolderAreRefused)
{
    struct Case {
        const char* Directory;
        const char* Name;
    };
    for (const Case c : {Case{"", "../escape.jpg"}, Case{"", "a/b.jpg"}, Case{"", ".."}, Case{"../..", "x.jpg"},
                         Case{"Secondary/../../x", "x.jpg"}, Case{"/tmp", "x.jpg"}}) {
        SCOPED_TRACE(std::string(c.Directory) + " | " + c.Name);
        MediaCaptureOptions options;
        options.Directory = c.Directory;
        options.Name = c.Name;
        EXPECT_THROW(MediaCapture::Current().TakePhotoAsync(options).Result(), std::invalid_argument);
    }
    EXPECT_EQ(camera_->PendingCaptures(), 0u) << "refused before the camera opens";
    EXPECT_FALSE(std::filesystem::exists(Platform::Media::Camera::Folder()));
}

// A device without a camera, or with one that takes no photos: both components say so and refuse to take one.
TEST_F(CameraTest, TheDeviceCanBeSetUpWithoutACameraOrWithoutPhotos)
{
    struct Row {
        const char* Name;
        CameraSetup Setup;
        bool Available;
        bool Supported;
    };
    const Row rows[] = {
        {"camera and photos", {}, true, true},
        {"no camera", {.CameraAvailable = false, .TakePhotoSupported = true}, false, true},
        {"no photos", {.CameraAvailable = true, .TakePhotoSupported = false}, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Camera::SetSetup(row.Setup);
        EXPECT_EQ(Camera::Setup(), row.Setup);
        auto& media = MediaCapture::Current();
        EXPECT_EQ(media.IsCameraAvailable(), row.Available);
        EXPECT_EQ(media.IsTakePhotoSupported(), row.Supported);
        if (row.Available && row.Supported) {
            camera_->TakePhoto(PhonePhoto());
            EXPECT_NE(media.TakePhotoAsync({}).Result(), nullptr);
            camera_->TakePhoto(PhonePhoto());
            EXPECT_NE(MediaPicker().TakePhotoAsync({}).Result(), nullptr);
        } else {
            EXPECT_THROW(media.TakePhotoAsync({}).Result(), CameraError);
            EXPECT_THROW(MediaPicker().TakePhotoAsync({}).Result(), CameraError);
            EXPECT_EQ(camera_->PendingCaptures(), 0u) << "the camera is never asked";
        }
    }
    Camera::SetSetup({});
}

} // namespace
