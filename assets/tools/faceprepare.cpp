// SPDX-License-Identifier: MIT
// Prepares the speed buttons' faces: reads the main window's form, and lays out
// (platform/pictures/preparedpicture.h) the face of each of its speed buttons (the tool buttons that are
// the form's own children) in each prepared state at each screen factor given, drawn by the
// style's own code, with the resource file that lists them. The sizes and looks of the buttons
// are the form's, so no list of them is kept by hand, and the window is not built for it.
// The faces at 1x (the first frame's at 1x) are packed by the tool (runs of their pixels in an
// LZ4 block) and listed in faces.qrc, to be stored as they are; the others in faces-packed.qrc,
// to be stored compressed by rcc. A button with a text has its label
// drawn over its face too, at the factor of the tool's own screen (1 unless QT_SCALE_FACTOR
// says otherwise) when it is one of kLabelRatios, in the desktop faces as the program loads
// them, with the stamp of what that drawing depended on (<factor>x/labels.stamp): the program
// shows those only while its own stamp is the same. With --labels, it draws only those labelled
// faces, listed in faces-packed.qrc, and every factor given must be the screen's and a label
// factor; at a factor of kLabelPatchRatios it draws the patches of device pixels of the labelled
// faces instead, one for each button's sub-pixel offset in the window, packed by the tool.
//
// Usage: QT_QPA_PLATFORM=offscreen velmo_face_prepare [--labels] <form .ui> <output folder> <factor>...
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "platform/fonts.h"
#include "platform/pictures/preparedpicture.h"
#include "ui/buttonface.h"

namespace {

struct Face {
    QSize size;
    FaceColours colours;
    qreal ratio;
    std::optional<FaceLabel> label;
    std::optional<QPoint> position;  // a patch's: where the button lies in the window
};

struct FormButton {
    QPoint position;
    QSize size;
    bool transparent = true;  // as the window reads a missing property
    QString text;
    QString family;
    bool bold = false;
    int pixelSize = 0;  // its "fontPixelSize"; 0 when it has none
    bool pictures = false;  // shown as an icon: no text label

    // The label it shows, in the font the window gives it (ui/formfonts.h); none without a text.
    std::optional<FaceLabel> label() const
    {
        if (text.isEmpty() || pictures || family.isEmpty() || pixelSize <= 0)
            return std::nullopt;
        QFont font(family);
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        return FaceLabel{text, font, true};
    }
};

bool write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The size, "Transparent" property, text and font of one <widget>, the reader on its start
// element; read up to its end element. Only its own properties count, not those of widgets
// inside it.
FormButton readButton(QXmlStreamReader& xml)
{
    FormButton button;
    int depth = 0;
    QString property;
    QString field;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1 && xml.name() == u"property")
                property = xml.attributes().value(QLatin1String("name")).toString();
            else if (depth == 3 && property == u"geometry")
                field = xml.name().toString();
            else if (depth == 2 && property == QLatin1String(kTransparentProperty) && xml.name() == u"bool") {
                button.transparent = xml.readElementText() == u"true";  // up to its end element
                --depth;
            } else if (depth == 2 && property == u"text" && xml.name() == u"string") {
                button.text = xml.readElementText();
                --depth;
            } else if (depth == 2 && property == u"fontPixelSize" && xml.name() == u"number") {
                button.pixelSize = xml.readElementText().toInt();
                --depth;
            } else if (depth == 2 && property == u"Pictures") {
                button.pictures = true;
            } else if (depth == 3 && property == u"font" && xml.name() == u"family") {
                button.family = xml.readElementText();
                --depth;
            } else if (depth == 3 && property == u"font" && xml.name() == u"bold") {
                button.bold = xml.readElementText() == u"true";
                --depth;
            }
        } else if (token == QXmlStreamReader::Characters && depth == 3 && !field.isEmpty()) {
            if (field == u"x")
                button.position.setX(xml.text().toInt());
            else if (field == u"y")
                button.position.setY(xml.text().toInt());
            else if (field == u"width")
                button.size.setWidth(xml.text().toInt());
            else if (field == u"height")
                button.size.setHeight(xml.text().toInt());
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            if (depth == 3)
                field.clear();
            if (depth == 1)
                property.clear();
            --depth;
        }
    }
    return button;
}

// The speed buttons of the form's top-level widget; none when the form cannot be read.
std::optional<QList<FormButton>> readForm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    QList<FormButton> buttons;
    int widgetDepth = 0;  // of <widget> elements
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"widget") {
            if (widgetDepth == 1 && xml.attributes().value(QLatin1String("class")) == u"QToolButton") {
                buttons.append(readButton(xml));
                continue;
            }
            ++widgetDepth;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"widget") {
            --widgetDepth;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return buttons;
}

} // namespace

int main(int argc, char** argv)
{
    const bool labelsOnly = argc > 1 && std::strcmp(argv[1], "--labels") == 0;
    if (labelsOnly) {
        --argc;
        ++argv;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s [--labels] <form .ui> <output folder> <factor>...\n", argv[0]);
        return 2;
    }
    QList<qreal> ratios;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const qreal ratio = QString::fromLocal8Bit(argv[i]).toDouble(&ok);
        if (!ok || ratio <= 0) {
            std::fprintf(stderr, "not a screen factor: %s\n", argv[i]);
            return 2;
        }
        ratios.append(ratio);
    }
    const std::optional<QList<FormButton>> buttons = readForm(QString::fromLocal8Bit(argv[1]));
    if (!buttons) {
        std::fprintf(stderr, "cannot read the form %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    loadDesktopFonts();
    // Labels are drawn as on a screen of this factor (the toolkit hints text otherwise on a scaled
    // screen), so only at that one.
    const qreal labelRatio = app.devicePixelRatio();
    const bool drawsPatches = labelsOnly && std::find(std::begin(kLabelPatchRatios), std::end(kLabelPatchRatios),
                                                      labelRatio) != std::end(kLabelPatchRatios);
    const bool drawsLabels = ratios.contains(labelRatio) &&
                             (drawsPatches || std::find(std::begin(kLabelRatios), std::end(kLabelRatios),
                                                        labelRatio) != std::end(kLabelRatios));
    if (labelsOnly && (!drawsLabels || ratios.size() != 1)) {
        std::fprintf(stderr, "--labels draws one label factor, the screen's (%g)\n", labelRatio);
        return 2;
    }

    // By resource path: buttons of one size and kind share their faces.
    std::map<QString, Face> faces;
    for (const FormButton& button : *buttons) {
        if (button.size.isEmpty())
            continue;
        const ButtonLook& look = buttonLook(button.transparent);
        for (FaceState state : kPreparedStates) {
            const FaceColours colours = look.colours(state);
            for (qreal ratio : ratios)
                if (!labelsOnly)
                    faces.try_emplace(preparedFacePath(button.size, colours.face, colours.border, ratio),
                                      Face{button.size, colours, ratio, std::nullopt, std::nullopt});
            const std::optional<FaceLabel> label = button.label();
            // At a fractional factor, one patch for each sub-pixel offset of the buttons' corners.
            if (label && drawsPatches && state == FaceState::Rest) {
                const QPointF corner = QPointF(button.position) * labelRatio;
                const QPointF offset(corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y()));
                faces.try_emplace(preparedLabelPatchPath(button.size, colours.face, colours.border, *label,
                                                         labelRatio, offset),
                                  Face{button.size, colours, labelRatio, label, button.position});
            } else if (label && drawsLabels)
                faces.try_emplace(
                    preparedLabelledFacePath(button.size, colours.face, colours.border, *label, labelRatio),
                    Face{button.size, colours, labelRatio, label, std::nullopt});
        }
    }
    if (faces.empty()) {
        std::fprintf(stderr, "the form %s has no speed button\n", argv[1]);
        return 1;
    }

    const QString prefix = QStringLiteral(":/faces/");
    const QByteArray head = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/faces\">\n";
    QByteArray drawn = head, packed = head;
    for (const auto& [path, face] : faces) {
        const QString name = path.mid(prefix.size());
        QImage image = drawFace(face.size, face.colours.face, face.colours.border, face.ratio);
        if (face.label && face.position)
            image = drawLabelPatch(image, *face.position, face.size, *face.label, QApplication::style());
        else if (face.label)
            image = drawLabelledFace(image, face.size, *face.label, false, QApplication::style());
        // The first frame's faces at 1x in the packed layout, stored as it is: LZ4 unpacks them in
        // a fraction of a million instructions, and they are a tenth of their drawn size.
        // So are the patches, a few of which the first frame at their factor unpacks.
        const bool packedByTool = face.ratio == 1.0 || face.position;
        const QByteArray file = packedByTool ? preparedpicture::layOutPacked(image) : preparedpicture::layOut(image);
        if (!output.mkpath(name.section(QLatin1Char('/'), 0, -2)) || !write(output.filePath(name), file))
            return 1;
        if (face.position)
            packed += "  <file compression-algorithm=\"none\">" + name.toUtf8() + "</file>\n";
        else if (face.ratio == 1.0)
            drawn += "  <file compression-algorithm=\"none\">" + name.toUtf8() + "</file>\n";
        else
            packed += "  <file compression-algorithm=\"zstd\" compress=\"19\">" + name.toUtf8() + "</file>\n";
    }
    if (drawsLabels) {
        const QString stamp = preparedLabelStampPath(labelRatio).mid(prefix.size());
        if (!write(output.filePath(stamp), labelStamp(QApplication::style())))
            return 1;
        // Stored as it is, read as bytes.
        packed += "  <file compression-algorithm=\"none\">" + stamp.toUtf8() + "</file>\n";
    }
    const QByteArray tail = "</qresource>\n</RCC>\n";
    return (labelsOnly || write(output.filePath(QStringLiteral("faces.qrc")), drawn + tail)) &&
                   write(output.filePath(QStringLiteral("faces-packed.qrc")), packed + tail)
               ? 0
               : 1;
}
