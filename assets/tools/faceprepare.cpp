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
// shows those only while its own stamp is the same. With --skin, the form's text labels (its own
// QLabel children) too, sized to their text and drawn over that picture of the skin
// (ui/preparedlabel.h), at the same factor. With --labels, it draws only those labelled
// faces, listed in faces-packed.qrc, and every factor given must be the screen's and a label
// factor; at a factor of kLabelPatchRatios it draws the patches of device pixels of the labelled
// faces instead, one for each button's sub-pixel offset in the window, packed by the tool.
//
// Usage: QT_QPA_PLATFORM=offscreen velmo_face_prepare [--labels] [--skin <prepared skin picture>]
//            <form .ui> <output folder> <factor>...
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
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
#include "ui/preparedlabel.h"

namespace {

// The program's executable name (app/), which fontconfig's rules see as its prgname.
constexpr const char* kProgramName = "CalcVelmo";
// The languages of the program's users besides the build's (the first of fontconfig's default
// languages, which its rules see): where the rules answer the labels' fonts alike in those, the
// program there compares no answer.
const QByteArrayList kLanguages{"fr", "en"};

struct Face {
    QSize size;
    FaceColours colours;
    qreal ratio;
    std::optional<FaceLabel> label;
    std::optional<QPoint> position;  // a patch's: where the button lies in the window
    bool down = false;               // its label lowered, as a button shown down draws it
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
    bool checked = false;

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

// Sizes label to its text (adjustSize) and draws it at ratio over skin (the skin's picture of
// that ratio, as the window draws it from its top-left corner): the very pixels the window shows
// there, opaque, of the label's size in device pixels. A null image when the skin is not opaque
// all under the label.
QImage drawLabelOverSkin(QLabel& label, const QImage& skin, qreal ratio)
{
    label.adjustSize();
    const QRect pixels(label.pos() * ratio, label.size() * ratio);
    if (!skin.rect().contains(pixels))
        return {};
    QImage image = skin.copy(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return {};
    image.setDevicePixelRatio(ratio);
    label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    image.setDevicePixelRatio(1);
    return image;
}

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
            } else if (depth == 2 && property == u"checked" && xml.name() == u"bool") {
                button.checked = xml.readElementText() == u"true";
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

// The speed buttons and the text labels of the form's top-level widget.
struct Form {
    QList<FormButton> buttons;
    QList<FormButton> labels;
};

// The form's speed buttons and labels; none when the form cannot be read.
std::optional<Form> readForm(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    Form form;
    int widgetDepth = 0;  // of <widget> elements
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"widget") {
            if (widgetDepth == 1 && xml.attributes().value(QLatin1String("class")) == u"QToolButton") {
                form.buttons.append(readButton(xml));
                continue;
            }
            if (widgetDepth == 1 && xml.attributes().value(QLatin1String("class")) == u"QLabel") {
                form.labels.append(readButton(xml));
                continue;
            }
            ++widgetDepth;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"widget") {
            --widgetDepth;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    const bool labelsOnly = argc > 1 && std::strcmp(argv[1], "--labels") == 0;
    if (labelsOnly) {
        --argc;
        ++argv;
    }
    QString skinFile;
    if (argc > 2 && std::strcmp(argv[1], "--skin") == 0) {
        skinFile = QString::fromLocal8Bit(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s [--labels] [--skin <prepared skin picture>] <form .ui> <output folder> <factor>...\n",
                     argv[0]);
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
    const std::optional<Form> form = readForm(QString::fromLocal8Bit(argv[1]));
    if (!form) {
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
    QList<QFont> labelFonts;
    for (const FormButton& button : form->buttons) {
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
            if (label && drawsLabels && !labelFonts.contains(label->font))
                labelFonts.append(label->font);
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
        // A button checked in the form starts down where its look shows checked as down.
        const std::optional<FaceLabel> label = button.label();
        if (label && drawsLabels && !drawsPatches && button.checked && look.checkedIsDown) {
            const FaceColours colours = look.colours(FaceState::Down);
            faces.try_emplace(
                preparedLabelledFacePath(button.size, colours.face, colours.border, *label, labelRatio, true),
                Face{button.size, colours, labelRatio, label, std::nullopt, true});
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
            image = drawLabelledFace(image, face.size, *face.label, face.down, QApplication::style());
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
    // The form's text labels over the skin, at the label factor.
    if (drawsLabels && !drawsPatches && !skinFile.isEmpty()) {
        QFile skinData(skinFile);
        // A picture laid out as drawn is read over the data, which stays.
        const QByteArray skinBytes = skinData.open(QIODevice::ReadOnly) ? skinData.readAll() : QByteArray();
        const QImage skin = preparedpicture::read(skinBytes);
        if (skin.isNull()) {
            std::fprintf(stderr, "cannot read the skin picture %s\n", qPrintable(skinFile));
            return 1;
        }
        for (const FormButton& formLabel : form->labels) {
            const std::optional<FaceLabel> text = formLabel.label();
            if (!text)
                continue;
            QLabel label;
            label.setFont(text->font);
            label.setText(text->text);
            label.move(formLabel.position);
            const QImage image = drawLabelOverSkin(label, skin, labelRatio);
            if (image.isNull())
                continue;
            if (!labelFonts.contains(text->font))
                labelFonts.append(text->font);
            const QString name = preparedLabelPath(label.text(), label.font(),
                                                   label.palette().color(label.foregroundRole()), label.pos(),
                                                   labelRatio)
                                     .mid(prefix.size());
            const bool first = labelRatio == 1.0;
            const QByteArray file = first ? preparedpicture::layOutPacked(image) : preparedpicture::layOut(image);
            if (!output.mkpath(name.section(QLatin1Char('/'), 0, -2)) || !write(output.filePath(name), file))
                return 1;
            if (first)
                drawn += "  <file compression-algorithm=\"none\">" + name.toUtf8() + "</file>\n";
            else  // rcc's threshold at 0: compressed whatever zstd saves
                packed += "  <file compression-algorithm=\"zstd\" compress=\"19\" threshold=\"0\">" + name.toUtf8() +
                          "</file>\n";
        }
    }
    if (drawsLabels) {
        const QString stamp = preparedLabelStampPath(labelRatio).mid(prefix.size());
        if (!write(output.filePath(stamp), labelStamp(QApplication::style(), labelFonts, kProgramName, kLanguages)))
            return 1;
        // Read as bytes; stored compressed, unpacked when read.
        packed += "  <file compression-algorithm=\"zstd\" compress=\"19\" threshold=\"0\">" + stamp.toUtf8() + "</file>\n";
    }
    const QByteArray tail = "</qresource>\n</RCC>\n";
    return (labelsOnly || write(output.filePath(QStringLiteral("faces.qrc")), drawn + tail)) &&
                   write(output.filePath(QStringLiteral("faces-packed.qrc")), packed + tail)
               ? 0
               : 1;
}
