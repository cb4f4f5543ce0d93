// sandbox-server: the KVAR and Cargomind sandbox servers on loopback, until SIGINT or SIGTERM.

#include "sandbox/Credentials.h"
#include "sandbox/SandboxHost.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

const std::string Usage =
    "usage: sandbox-server [--kvar-port N] [--cargomind-port N] [--data-dir DIR] [--users FILE]\n"
    "                      [--upload-dir DIR] [--items N] [--cert FILE --key FILE]\n"
    "       sandbox-server --hash-password USER DISPLAY   (reads the password from standard input and\n"
    "                                                      prints an entry for the users file)\n"
    "Both servers listen on 127.0.0.1, the KVAR API on port " + std::to_string(Sandbox::DefaultKvarPort) +
    " and the Cargomind API on port " + std::to_string(Sandbox::DefaultCargomindPort) +
    " unless told\notherwise (0 picks a free port). The data folder defaults to the sample data of the sources;\n"
    "--items serves N generated items (copies of the sample items with ids 1 to N) instead of the sample\n"
    "items; --cert and --key (PEM files) switch both servers to HTTPS.\n";

std::uint16_t ParsePort(const std::string& text) {
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used);
    if (used != text.size() || value > 65535)
        throw std::invalid_argument("bad port '" + text + "'");
    return static_cast<std::uint16_t>(value);
}

int ParseCount(const std::string& text) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 1000000)
        throw std::invalid_argument("bad item count '" + text + "' (0 to 1000000)");
    return value;
}

int HashPassword(const std::string& user, const std::string& display) {
    std::string password;
    if (!std::getline(std::cin, password) || password.empty()) {
        std::cerr << "no password on standard input\n";
        return 2;
    }
    std::cout << Sandbox::Credentials::MakeEntry(user, display, password) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Sandbox::SandboxOptions options;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(std::string(arg) + " needs a value");
                return argv[++i];
            };
            if (arg == "--kvar-port")
                options.KvarPort = ParsePort(value());
            else if (arg == "--cargomind-port")
                options.CargomindPort = ParsePort(value());
            else if (arg == "--data-dir")
                options.DataFolder = value();
            else if (arg == "--users")
                options.UsersFile = value();
            else if (arg == "--upload-dir")
                options.UploadFolder = value();
            else if (arg == "--items")
                options.GeneratedItems = ParseCount(value());
            else if (arg == "--cert")
                options.CertificateFile = value();
            else if (arg == "--key")
                options.PrivateKeyFile = value();
            else if (arg == "--hash-password" && i + 2 < argc)
                return HashPassword(argv[i + 1], argv[i + 2]);
            else if (arg == "--help" || arg == "-h") {
                std::cout << Usage;
                return 0;
            } else
                throw std::invalid_argument("unknown argument '" + std::string(arg) + "'");
        }
    } catch (const std::exception& error) {
        std::cerr << "sandbox-server: " << error.what() << "\n" << Usage;
        return 2;
    }

    // Block the stop signals before the server threads start, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        Sandbox::SandboxHost host(options);
        std::cout << "KVAR API:      " << host.KvarRoot() << "\n"
                  << "Cargomind API: " << host.CargomindRoot() << "\n"
                  << "Uploads:       " << options.UploadFolder.string() << std::endl;
        int signal = 0;
        sigwait(&stopSignals, &signal);
    } catch (const std::exception& error) {
        std::cerr << "sandbox-server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
