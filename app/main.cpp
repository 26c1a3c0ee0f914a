// SPDX-License-Identifier: MIT
// CalcVelmo: the floating-point environment and separators first, then the main window and its loop.
#include <QApplication>
#include <QIcon>

#include "engine/errorbox.h"
#include "engine/fpenv.h"
#include "platform/fonts.h"
#include "platform/localeseparators.h"
#include "platform/messagebox.h"
#include "ui/CalculetteVelmo.h"
#include "ui/helprouting.h"

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/calcvelmo-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char* argv[])
{
    fpu::initialise();
    LoadLocaleSeparators();

    QApplication app(argc, argv);
    // Loading the platform plug-in may touch the control word.
    fpu::initialise();
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    QApplication::setWindowIcon(applicationIcon());
    loadDesktopFonts();
    HelpRouter::instance();

    QtMessageBoxService boxes;
    TCalculetteMain window(boxes);
    window.show();
    return QApplication::exec();
}
