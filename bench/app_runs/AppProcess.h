#pragma once

// The app run as a user starts it: fieldapp as a process of its own, its output read through a pipe, timed from
// the start and measured at its end (peak resident memory as the kernel counted it).

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace Bench {

struct AppRun {
    int ExitCode = -1;
    double Ms = 0;              // start to exit
    double MarkMs = -1;         // start to the first output line that begins with the mark; -1 without one
    double PeakRssMiB = 0;
    std::string Output;
};

// Runs the program with the arguments and the extra environment entries ("NAME=value"), to its end.
inline AppRun RunApp(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}, const std::string& mark = {}) {
    using Clock = std::chrono::steady_clock;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argvText)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** entry = environ; *entry; ++entry)
        envText.emplace_back(*entry);
    envText.insert(envText.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    AppRun run;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    char buffer[65536];
    std::size_t lineStart = 0;
    for (;;) {
        const auto got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.Output.append(buffer, static_cast<std::size_t>(got));
        if (run.MarkMs < 0 && !mark.empty()) {
            for (auto newline = run.Output.find('\n', lineStart); newline != std::string::npos;
                 newline = run.Output.find('\n', lineStart)) {
                if (run.Output.compare(lineStart, mark.size(), mark) == 0) {
                    run.MarkMs = since();
                    break;
                }
                lineStart = newline + 1;
            }
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.Ms = since();
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.PeakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace Bench
