#pragma once

#include <string>
#include <vector>

// The program's entry into the platform.
class Program {
public:
    Program() = delete;

    // Hands control to UIKit with the default application class and the delegate class "AppDelegate"; returns
    // only when the application has been closed.
    static int Main(std::vector<std::string> args);
};
