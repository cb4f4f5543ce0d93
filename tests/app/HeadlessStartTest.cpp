// The headless runner as fieldapp runs it, in a process linked as fieldapp is: running a scenario loads no GUI
// library. The dynamic loader maps every library at the start, so this process's own mappings show them.

#include "app/AppDelegate.h"
#include "app/ScenarioRunner.h"
#include "screens/RootPage.h"
#include "views/ViewTypes.h"

#include "platform/forms/Application.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> MappedFiles() {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos)
            files.push_back(line.substr(slash));
    }
    return files;
}

TEST(HeadlessStartTest, AScenarioRunMapsNoGuiLibrary) {
    Platform::Storage::TemporaryDataDirectory dataDirectory;
    AppDelegate::SetComponentInitialisation(&RegisterViewTypes);
    AppDelegate::SetRootPageFactory(&CreateRootPage);
    const auto file = dataDirectory.Path() / "hub.txt";
    std::ofstream(file) << "wait\nexpect \"Choose an area to begin\"\n";
    std::ostringstream out, err;
    ASSERT_EQ(RunScenarioFile(file, out, err), 0) << out.str() << err.str();
    Platform::Forms::Application::SetPropertiesStore(nullptr);
    Platform::Storage::StateDatabase::CloseShared();

    const auto files = MappedFiles();
    ASSERT_FALSE(files.empty()) << "/proc/self/maps shows no file";
    for (const auto& file : files) {
        for (const char* library : {"libQt", "libX11", "libxcb", "libicu", "libGL", "libEGL", "libfontconfig"})
            EXPECT_EQ(file.find(library), std::string::npos) << file << " is mapped";
    }
}

} // namespace
