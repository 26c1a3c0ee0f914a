// SPDX-License-Identifier: MIT
// The command line and the display probes: xcb for the X server, a socket connect for Wayland.
#include "app/commandline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include "app/identity.h"

namespace {

constexpr char kUsage[] =
    "Usage : calcvelmo [--help | --version]\n"
    "Calc Velmo, calculette de bureau en précision étendue (80 bits).\n"
    "\n"
    "  --help     affiche cette aide et quitte\n"
    "  --version  affiche la version et quitte\n"
    "\n"
    "Sans option, la calculette s'ouvre sur l'affichage en cours (X11, ou Wayland\n"
    "par XWayland) ; les autres arguments sont ignorés. La touche F1 et le bouton\n"
    "« Aide » ouvrent l'aide complète. Voir aussi calcvelmo(1).\n";

constexpr char kNoDisplay[] = "Calc Velmo : aucun affichage disponible (ni serveur X ni compositeur Wayland) ; "
                              "vérifiez la variable DISPLAY ou WAYLAND_DISPLAY.\n";

bool xServerAnswers()
{
    // xcb reads DISPLAY and the authority file as Qt's xcb plug-in will.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

// The socket libwayland connects to: WAYLAND_DISPLAY (default "wayland-0"), inside
// XDG_RUNTIME_DIR unless it is an absolute path.
bool compositorAnswers()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0')
        name = "wayland-0";
    std::string path = name;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0')
            return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

int print(const char* text)
{
    const bool ok = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

CommandLineRequest commandLineRequest(int argc, const char* const argv[]) noexcept
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version")
            return CommandLineRequest::Version;
        if (argument == "--help")
            return CommandLineRequest::Help;
    }
    return CommandLineRequest::Run;
}

std::string_view requestedPlatforms(int argc, const char* const argv[], const char* environment) noexcept
{
    // Qt takes the last -platform it finds, with one or two dashes.
    std::string_view chosen = environment != nullptr ? environment : "";
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            chosen = argv[++i];
    }
    return chosen;
}

bool displayReachable(std::string_view platforms, const std::function<bool()>& xServer,
                      const std::function<bool()>& compositor)
{
    if (platforms.empty())
        platforms = "xcb";
    std::optional<bool> x11, wayland;
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        std::string_view entry = platforms.substr(0, end);
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
        entry = entry.substr(0, entry.find(':')); // options follow the name
        if (entry == "xcb") {
            if (!x11)
                x11 = xServer();
            if (*x11)
                return true;
        } else if (entry.starts_with("wayland")) {
            if (!wayland)
                wayland = compositor();
            if (*wayland)
                return true;
        } else if (!entry.empty()) {
            return true;
        }
    }
    return false;
}

std::optional<int> answerCommandLine(int argc, char* argv[])
{
    switch (commandLineRequest(argc, argv)) {
    case CommandLineRequest::Version:
        return print((std::string(identity::kDisplayName) + " " + identity::kVersion + "\n").c_str());
    case CommandLineRequest::Help:
        return print(kUsage);
    case CommandLineRequest::Run:
        break;
    }
    return std::nullopt;
}

bool checkDisplay(int argc, char* argv[])
{
    const std::string_view platforms = requestedPlatforms(argc, argv, std::getenv("QT_QPA_PLATFORM"));
    if (displayReachable(platforms, xServerAnswers, compositorAnswers))
        return true;
    std::fputs(kNoDisplay, stderr);
    return false;
}
