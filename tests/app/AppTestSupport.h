#pragma once

// What the app's tests share: the role of the page the home hub opened, a page that stands in for the
// platform's barcode-scanner page in the orientation tests, and a wait for the storage folder.

#include "app/Texts.h"
#include "screens/LoginPage.h"
#include "screens/PrimaryMenuPage.h"
#include "screens/SecondaryLoginPage.h"
#include "screens/SecondaryMenuPage.h"

#include "platform/forms/ContentPage.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace AppTests {

// Its type name holds the landscape word, as the scanner page's does.
class LandscapeScannerStandInPage : public Platform::Forms::ContentPage {};

// Which of the hub's pages the page is ("primary login", "secondary menu", ...), "" for any other page.
inline std::string RoleOf(const std::shared_ptr<Platform::Forms::Page>& page) {
    if (std::dynamic_pointer_cast<PrimaryMenuPage>(page))
        return "primary menu";
    if (std::dynamic_pointer_cast<LoginPage>(page))
        return "primary login";
    if (std::dynamic_pointer_cast<SecondaryMenuPage>(page))
        return "secondary menu";
    if (std::dynamic_pointer_cast<SecondaryLoginPage>(page))
        return "secondary login";
    return {};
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
