#pragma once

// What the app's tests share: pages that stand in for the screens the home hub opens until those screens
// exist, and for the platform's barcode-scanner page in the orientation tests; a wait for the storage folder.

#include "app/HomePage.h"
#include "app/Texts.h"

#include "platform/forms/ContentPage.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace AppTests {

// A menu or login page of one area; Role tells which ("primary login", "secondary menu", ...).
class StandInPage : public Platform::Forms::ContentPage {
public:
    explicit StandInPage(std::string role) : role_(std::move(role)) {}
    const std::string& Role() const { return role_; }

private:
    std::string role_;
};

// Its type name holds the landscape word, as the scanner page's does.
class LandscapeScannerStandInPage : public Platform::Forms::ContentPage {};

inline HomePage::Routes StandInRoutes() {
    auto make = [](const char* role) {
        return [role] { return std::static_pointer_cast<Platform::Forms::Page>(std::make_shared<StandInPage>(role)); };
    };
    return {make("primary menu"), make("primary login"), make("secondary menu"), make("secondary login")};
}

// The role of a page that is a stand-in, "" for any other page.
inline std::string RoleOf(const std::shared_ptr<Platform::Forms::Page>& page) {
    auto standIn = std::dynamic_pointer_cast<StandInPage>(page);
    return standIn ? standIn->Role() : std::string();
}

inline std::filesystem::path StorageFolderPath() {
    return std::filesystem::path(Platform::Storage::FileSystem::Current().LocalStorage()->Path()) /
           Texts::StorageFolderName;
}

// Every launch starts creating the storage folder on a worker, and nobody waits for it. Tests wait until it is
// there before its data directory goes away.
inline bool StorageFolderAppears() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::is_directory(StorageFolderPath())) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace AppTests
