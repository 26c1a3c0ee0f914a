// SPDX-License-Identifier: MIT
// CalcVelmo: the command line first, then the floating-point environment, the separators and the
// display check, then the main window and its loop.
#include <cstdlib>

#include <QApplication>

#include "app/commandline.h"
#include "app/identity.h"
#include "app/windowicon.h"
#include "engine/fpenv.h"
#include "platform/fonts.h"
#include "platform/localeseparators.h"
#include "platform/messagebox.h"
#include "platform/qtplatform.h"
#include "platform/systemfigures.h"
#include "platform/webpage.h"
#include "platform/translations.h"
#include "ui/CalculetteVelmo.h"
#include "ui/helprouting.h"
#include "ui/services.h"

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = answerCommandLine(argc, argv))
        return *status;
    fpu::initialise();
    LoadLocaleSeparators();
    selectQtPlatform();
    if (!checkDisplay(argc, argv))
        return EXIT_FAILURE;

    QApplication app(argc, argv);
    // Loading the platform plug-in may touch the control word.
    fpu::initialise();
    // The title is the main window's; a display name would also be appended
    // to every box's caption ("Calculette — Calc Velmo").
    QApplication::setApplicationName(QString::fromLatin1(identity::kDisplayName));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kDesktopFileName));
    loadDesktopFonts();
    loadToolkitTranslation();
    HelpRouter::instance();

    QtMessageBoxService boxes;
    RealSystemFigures figures;
    DesktopWebPageOpener webPages;
    const Services services{boxes, figures, webPages};
    TCalculetteMain window(services);
    windowicon::setAfterFirstFrame(window.windowHandle());
    window.show();
    return QApplication::exec();
}
