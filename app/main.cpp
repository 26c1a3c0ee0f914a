// SPDX-License-Identifier: MIT
// CalcVelmo: the floating-point environment and separators first, then the main window and its loop.
#include <QApplication>
#include <QIcon>

#include "app/identity.h"
#include "engine/fpenv.h"
#include "platform/fonts.h"
#include "platform/localeseparators.h"
#include "platform/messagebox.h"
#include "platform/qtplatform.h"
#include "platform/translations.h"
#include "ui/CalculetteVelmo.h"
#include "ui/helprouting.h"

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (const char* file : identity::kIconFiles)
        icon.addFile(QString::fromLatin1(file));
    return icon;
}

} // namespace

int main(int argc, char* argv[])
{
    fpu::initialise();
    LoadLocaleSeparators();
    selectQtPlatform();

    QApplication app(argc, argv);
    // Loading the platform plug-in may touch the control word.
    fpu::initialise();
    // The title is the main window's; a display name would also be appended
    // to every box's caption ("Calculette — Calc Velmo").
    QApplication::setApplicationName(QString::fromLatin1(identity::kDisplayName));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::kDesktopFileName));
    QApplication::setWindowIcon(applicationIcon());
    loadDesktopFonts();
    loadToolkitTranslation();
    HelpRouter::instance();

    QtMessageBoxService boxes;
    TCalculetteMain window(boxes);
    window.show();
    return QApplication::exec();
}
