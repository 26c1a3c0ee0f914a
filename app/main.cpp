// SPDX-License-Identifier: MIT
// CalcVelmo: the command line first, then the floating-point environment, the separators, the
// scale settings and the display choice, then the main window and its loop.
#include <cstdio>
#include <cstdlib>

#include <signal.h>

#include <QApplication>
#include <QThread>

#include "app/commandline.h"
#include "app/identity.h"
#include "app/toolkitmessages.h"
#include "app/windowicon.h"
#include "engine/fpenv.h"
#include "platform/fonts.h"
#include "platform/localeseparators.h"
#include "platform/messagebox.h"
#include "platform/display/scalesettings.h"
#include "platform/startlimits.h"
#include "platform/systemfigures.h"
#include "platform/webpage.h"
#include "platform/translations.h"
#include "ui/CalculetteMain.h"
#include "ui/helprouting.h"
#include "ui/services.h"

int main(int argc, char* argv[])
{
    // A closed standard output or error (calcvelmo 2>&1 | true) fails the write, not the
    // program. A handler that does nothing, not SIG_IGN: programs started later (the desktop's
    // browser) find SIGPIPE as usual, since exec resets handlers but keeps what is ignored.
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    quiet.sa_flags = SA_RESTART;
    sigemptyset(&quiet.sa_mask);
    sigaction(SIGPIPE, &quiet, nullptr);
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    fpu::initialise();
    LoadLocaleSeparators();
    keepScaleSupported();
    // Before the display probes fork and before the toolkit starts its threads.
    const int processors = QThread::idealThreadCount();
    const int descriptors = descriptorsNeeded(processors);
    const int threads = threadsNeeded(processors);
    const StartLimits limits = checkStartLimits(descriptors, threads);
    if (limits.descriptors < descriptors) {
        std::fprintf(stderr,
                     "Calc Velmo : trop peu de fichiers peuvent être ouverts (limite %ld, il en faut %d) ; "
                     "augmentez la limite (ulimit -n).\n",
                     limits.descriptors, descriptors);
        return EXIT_FAILURE;
    }
    if (!limits.threadsStart) {
        std::fprintf(stderr, "Calc Velmo : impossible de démarrer les %d fils d'exécution dont l'affichage a besoin "
                             "(limite du nombre de processus atteinte, voir ulimit -u).\n",
                     threads);
        return EXIT_FAILURE;
    }
    if (!chooseDisplay(argc, argv))
        return EXIT_FAILURE;

    sayToolkitEndsInFrench();
    // The toolkit sees no argument: the ones the program honours are in its environment now.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    // Loading the platform plug-in may touch the control word.
    fpu::initialise();
    // The title is the main window's; a display name would also be appended
    // to every box's caption ("Calculette — Calc Velmo").
    QApplication::setApplicationName(QString::fromLatin1(identity::kDisplayName));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kDesktopFileName));
    loadDesktopFonts();
    loadToolkitTranslation();

    QtMessageBoxService boxes;
    RealSystemFigures figures;
    DesktopWebPageOpener webPages;
    const Services services{boxes, figures, webPages};
    TCalculetteMain window(services);
    // Every F1 goes to the window's help handler.
    const HelpRouter helpRouter([&window](HelpContext context) { window.HelpChm(context); });
    windowicon::setAfterFirstFrame(window.windowHandle());
    window.show();
    return QApplication::exec();
}
