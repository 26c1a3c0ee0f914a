// SPDX-License-Identifier: MIT
// Prepares the speed buttons' faces: builds the main window as the program does, and lays out
// (platform/preparedpicture.h) the face of each of its speed buttons in each prepared state at
// each screen factor given, drawn by the style's own code, with the resource file that lists them.
// The sizes and kinds of the buttons are the form's, so no list of them is kept by hand.
//
// Usage: QT_QPA_PLATFORM=offscreen velmo_face_prepare <output folder> <factor>...
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <cstdio>
#include <map>

#include "platform/messagebox.h"
#include "platform/preparedpicture.h"
#include "platform/systemfigures.h"
#include "platform/webpage.h"
#include "ui/CalculetteVelmo.h"
#include "ui/buttonface.h"
#include "ui/speedbuttonstyle.h"

namespace {

struct Face {
    QSize size;
    FaceColours colours;
    qreal ratio;
};

bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output folder> <factor>...\n", argv[0]);
        return 2;
    }
    QList<qreal> ratios;
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const qreal ratio = QString::fromLocal8Bit(argv[i]).toDouble(&ok);
        if (!ok || ratio <= 0) {
            std::fprintf(stderr, "not a screen factor: %s\n", argv[i]);
            return 2;
        }
        ratios.append(ratio);
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);

    QtMessageBoxService boxes;
    RealSystemFigures figures;
    DesktopWebPageOpener webPages;
    TCalculetteMain window(Services{boxes, figures, webPages});
    // By resource path: buttons of one size and kind share their faces.
    std::map<QString, Face> faces;
    for (const QToolButton* button : window.findChildren<QToolButton*>()) {
        if (!hasSpeedButtonStyle(button))
            continue;
        const ButtonLook& look = buttonLook(button);
        for (FaceState state : kPreparedStates) {
            const FaceColours colours = look.colours(state);
            for (qreal ratio : ratios)
                faces.try_emplace(preparedFacePath(button->size(), colours.face, colours.border, ratio),
                                  Face{button->size(), colours, ratio});
        }
    }
    if (faces.empty()) {
        std::fputs("the main window has no speed button\n", stderr);
        return 1;
    }

    const QString prefix = QStringLiteral(":/faces/");
    QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/faces\">\n";
    for (const auto& [path, face] : faces) {
        const QString name = path.mid(prefix.size());
        const QImage image = drawFace(face.size, face.colours.face, face.colours.border, face.ratio);
        if (!output.mkpath(name.section(QLatin1Char('/'), 0, -2)) ||
            !write(output.filePath(name), preparedpicture::layOut(image)))
            return 1;
        list += "  <file>" + name.toUtf8() + "</file>\n";
    }
    list += "</qresource>\n</RCC>\n";
    return write(output.filePath(QStringLiteral("faces.qrc")), list) ? 0 : 1;
}
