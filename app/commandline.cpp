// SPDX-License-Identifier: MIT
// The command line: the two options of our own, the toolkit's arguments we honour, and the
// messages of a display that cannot be used.
#include "app/commandline.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/identity.h"
#include "platform/display/qtplatform.h"

namespace {

// Handles the start of the program before any toolkit object exists. One pass over the arguments
// decides whether to print the version or the usage text and end; a second, separate pass collects
// the platform and display values and hands them to selectQtPlatform. When that yields no
// platform, the outcome is turned into French messages on standard error. The functions keep no
// state between calls, so main's order matters: answerCommandLine first, then chooseDisplay before
// QApplication is constructed.
constexpr char kUsage[] =
    "Usage : calcvelmo [--help | --version] [-platform MODULES] [-display AFFICHAGE]\n"
    "Calc Velmo, calculette de bureau en précision étendue (80 bits).\n"
    "\n"
    "  --help               affiche cette aide et quitte\n"
    "  --version            affiche la version et quitte\n"
    "  -platform MODULES    module d'affichage de Qt, comme QT_QPA_PLATFORM :\n"
    "                       xcb (X11, XWayland compris), wayland, wayland-egl ou\n"
    "                       offscreen ; une liste « wayland;xcb » prend le premier\n"
    "                       qui répond\n"
    "  -display AFFICHAGE   serveur X à utiliser, comme DISPLAY (« :0 »)\n"
    "\n"
    "Sans option, la calculette s'ouvre sur l'affichage en cours : Wayland dans une\n"
    "session Wayland, sinon X11. Un affichage qui ne répond pas en 3 secondes compte\n"
    "comme absent. Les autres arguments, y compris les autres options de Qt, sont\n"
    "ignorés.\n"
    "\n"
    "Facteurs d'échelle pris en charge : de 1 à 3, fractions comprises (1,25 ; 1,5).\n"
    "QT_SCALE_FACTOR et chaque facteur de QT_SCREEN_SCALE_FACTORS hors de ces bornes\n"
    "sont ramenés à la borne la plus proche (0 et les négatifs à 1), QT_FONT_DPI et\n"
    "QT_WAYLAND_FORCE_DPI entre 96 et 288 ; une valeur qui n'est pas un nombre est\n"
    "ignorée (facteur 1). Chaque correction est signalée sur la sortie d'erreur.\n"
    "\n"
    "La touche F1 et le bouton « Aide » ouvrent l'aide complète. Voir aussi\n"
    "calcvelmo(1).\n";

constexpr char kNoDisplay[] = "Calc Velmo : aucun affichage disponible (ni serveur X ni compositeur Wayland) ; "
                              "vérifiez la variable DISPLAY ou WAYLAND_DISPLAY.\n";
// Said before kNoDisplay when a listed plug-in is not installed.
constexpr char kMissingPlugin[] = "Calc Velmo : le module d'affichage « %s » de Qt n'est pas installé%s.\n";
// Said instead when a display could not even be asked.
constexpr char kProbeNotStarted[] =
    "Calc Velmo : impossible de créer le processus qui interroge l'affichage (%s).\n";
// A printf format taking one string, the rejected value. The module names are also listed in
// kUsage, so a change to one list needs the other.
constexpr char kUnsupportedPlatform[] =
    "Calc Velmo : module d'affichage « %s » non pris en charge (xcb, wayland, wayland-egl ou offscreen).\n";

// Why a process could not be made, in French whatever the locale.
const char* forkFailure(int error)
{
    // The values are errno codes; any code not listed still gets a usable text, so the caller
    // never receives null.
    switch (error) {
    case EAGAIN:
        return "limite du nombre de processus atteinte, voir ulimit -u";
    case ENOMEM:
        return "mémoire insuffisante";
    case EMFILE:
    case ENFILE:
        return "trop de fichiers ouverts, voir ulimit -n";
    default:
        return "erreur du système";
    }
}

// The package that holds a plug-in on Debian.
const char* packageHint(const std::string& entry)
{
    // rfind with position 0 tests only the start of the name, so "wayland-egl" matches too. Other
    // names give an empty string, which fills the second %s of kMissingPlugin with nothing.
    return entry.rfind("wayland", 0) == 0 ? " (paquet qt6-wayland)" : "";
}

int print(const char* text)
{
    // fputs may only fill the buffer; the flush makes a full disk or closed pipe show up here,
    // while the exit status can still report it.
    const bool ok = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

CommandLineRequest commandLineRequest(int argc, const char* const argv[]) noexcept
{
    // Values are not skipped: in "-platform --help", "--help" still counts as a request for help.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version")
            return CommandLineRequest::Version;
        if (argument == "--help")
            return CommandLineRequest::Help;
    }
    return CommandLineRequest::Run;
}

ToolkitArguments toolkitArguments(int argc, const char* const argv[])
{
    ToolkitArguments found;
    // Stopping one short of the end guarantees that argv[++i] is a real value. The increment also
    // consumes it: "-platform -display :0" sets platform to "-display" and ignores ":0".
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            found.platform = argv[++i];
        else if (argument == "-display" || argument == "--display")
            found.display = argv[++i];
    }
    return found;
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

bool chooseDisplay(int argc, char* argv[])
{
    const ToolkitArguments arguments = toolkitArguments(argc, argv);
    const PlatformChoice choice = selectQtPlatform(arguments.platform, arguments.display);
    // A non-empty platform is the sole sign of success; the fields read below only explain a
    // failure.
    if (!choice.platform.empty())
        return true;
    if (choice.unsupported) {
        std::fprintf(stderr, kUnsupportedPlatform,
                     arguments.platform ? arguments.platform->c_str() : std::getenv("QT_QPA_PLATFORM"));
    } else if (choice.probeError != 0) {
        std::fprintf(stderr, kProbeNotStarted, forkFailure(choice.probeError));
    } else {
        // Two lines can come out here: the missing module, then the general message.
        if (!choice.missingPlugin.empty())
            std::fprintf(stderr, kMissingPlugin, choice.missingPlugin.c_str(), packageHint(choice.missingPlugin));
        std::fputs(kNoDisplay, stderr);
    }
    return false;
}
