// SPDX-License-Identifier: MIT
// The speed buttons' faces: the build prepared each face of the main window's buttons at each
// screen factor, and at 1x each with its text label, the very pixels the style draws, read over
// the resource; at the fractional factors each labelled face as a patch of device pixels for its
// place in the window; any other face is drawn.
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QPainter>
#include <QResource>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>

#include "platform/fonts.h"
#include "platform/pictures/preparedpicture.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "ui/CalculetteMain.h"
#include "ui/buttonface.h"
#include "ui/preparedlabel.h"
#include "ui/speedbuttonstyle.h"

namespace {

QList<qreal> screenFactors()
{
    QList<qreal> factors;
    for (const QString& factor : QStringLiteral(VELMO_SCREEN_FACTORS).split(QLatin1Char(' ')))
        factors.append(factor.toDouble());
    return factors;
}

// Same size, ratio, layout and bytes.
bool sameFace(const QImage& image, const QImage& expected)
{
    if (image.size() != expected.size() || image.devicePixelRatio() != expected.devicePixelRatio() ||
        image.format() != expected.format())
        return false;
    const auto rowBytes = std::size_t(expected.width()) * 4;
    for (int y = 0; y < expected.height(); ++y)
        if (std::memcmp(image.constScanLine(y), expected.constScanLine(y), rowBytes) != 0)
            return false;
    return true;
}

bool isLabelRatio(qreal ratio)
{
    return std::find(std::begin(kLabelRatios), std::end(kLabelRatios), ratio) != std::end(kLabelRatios);
}

bool isPatchRatio(qreal ratio)
{
    return std::find(std::begin(kLabelPatchRatios), std::end(kLabelPatchRatios), ratio) !=
           std::end(kLabelPatchRatios);
}

// The sub-pixel offset on the device of a corner at position at ratio.
QPointF subPixel(QPoint position, qreal ratio)
{
    const QPointF corner = QPointF(position) * ratio;
    return {corner.x() - std::floor(corner.x()), corner.y() - std::floor(corner.y())};
}

// The largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& one, const QImage& other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    return largest;
}

FaceLabel labelOf(const QToolButton* button)
{
    return {button->text(), button->font(), button->isEnabled()};
}

// What a button paints at ratio, in its state: the button's own paint (its option as it makes
// it, checked and all), onto a transparent ground.
QImage painted(const QToolButton* button, qreal ratio)
{
    QImage image((QSizeF(button->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const_cast<QToolButton*>(button)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A device of ratio filled with ground that reaches a button of size at position, painted there
// by paint (given a painter translated to the button, as a window's).
template <typename Paint>
QImage paintedAt(QPoint position, QSize size, qreal ratio, QColor ground, Paint paint)
{
    const QRect patch = labelPatchRect(QPointF(position) * ratio, size, ratio);
    QImage device(patch.right() + 1, patch.bottom() + 1, QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(ratio);
    device.fill(ground);
    QPainter painter(&device);
    painter.translate(position);
    paint(painter);
    painter.end();
    QImage cut = device.copy(patch);
    cut.setDevicePixelRatio(1);
    return cut;
}

// What the style paints for button at rest at position.
QImage styledAt(const QToolButton* button, QPoint position, qreal ratio, QColor ground)
{
    return paintedAt(position, button->size(), ratio, ground, [&](QPainter& painter) {
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.rect.moveTopLeft(QPoint());
        option.text = button->text();
        option.font = button->font();
        option.arrowType = Qt::NoArrow;  // as the button's own option (the option's default is an arrow)
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
        button->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, button);
    });
}

// The live path at a fractional factor: the face placed at position, then the label drawn over
// the device by the base style.
QImage liveAt(const QToolButton* button, QPoint position, qreal ratio, QColor ground)
{
    const FaceColours colours = buttonLook(button).colours(FaceState::Rest);
    const QImage face = drawFace(button->size(), colours.face, colours.border, ratio);
    return paintedAt(position, button->size(), ratio, ground, [&](QPainter& painter) {
        painter.drawImage(QPoint(), face);
        QStyleOptionToolButton option;
        option.rect = QRect(QPoint(), button->size()).adjusted(1, 1, -1, -1);
        option.text = button->text();
        option.font = button->font();
        option.fontMetrics = QFontMetrics(button->font());
        option.state = QStyle::State_Enabled;
        option.toolButtonStyle = Qt::ToolButtonTextOnly;
        option.palette.setColor(QPalette::ButtonText, QColor(0x10, 0x18, 0x2a));
        QApplication::style()->drawControl(QStyle::CE_ToolButtonLabel, &option, &painter, nullptr);
    });
}

} // namespace

class tst_SpeedButtonStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formFacesArePrepared();
    void onlyFormFacesArePrepared();
    void onlyItsOwnRatioFindsAFace();
    void labelStampIsThisSessions();
    void labelledFacesArePrepared_data();
    void labelledFacesArePrepared();
    void labelPatchesArePrepared_data();
    void labelPatchesArePrepared();
    void otherPlacesAreDrawnLive();
    void otherLabelsAreDrawn_data();
    void otherLabelsAreDrawn();
    void buttonPaintsItsFace_data();
    void buttonPaintsItsFace();
    void operatorsAtEachFactor_data();
    void operatorsAtEachFactor();

private:
    QList<const QToolButton*> speedButtons() const;
    QList<const QToolButton*> labelledButtons() const;

    RecordingBoxes m_boxes;
    FakeFigures m_figures;
    RecordingWebPages m_webPages;
    std::unique_ptr<TCalculetteMain> m_window;
};

void tst_SpeedButtonStyle::initTestCase()
{
    // As the program does, before any font is used.
    loadDesktopFonts();
    m_window = std::make_unique<TCalculetteMain>(Services{m_boxes, m_figures, m_webPages});
    QVERIFY(!speedButtons().isEmpty());
}

QList<const QToolButton*> tst_SpeedButtonStyle::speedButtons() const
{
    QList<const QToolButton*> buttons;
    for (const QToolButton* button : m_window->findChildren<QToolButton*>())
        if (hasSpeedButtonStyle(button))
            buttons.append(button);
    return buttons;
}

// Whether button starts down: checked, with a look that shows checked as down.
bool startsDown(const QToolButton* button)
{
    return button->isChecked() && buttonLook(button).checkedIsDown;
}

// The speed buttons whose label is a text, drawn over their face.
QList<const QToolButton*> tst_SpeedButtonStyle::labelledButtons() const
{
    QList<const QToolButton*> buttons;
    for (const QToolButton* button : speedButtons())
        if (button->icon().isNull() && !button->text().isEmpty())
            buttons.append(button);
    return buttons;
}

// A face at 1x (the first frame's) is packed by the faces tool (LZ4) and stored as it is; the
// others are stored compressed by rcc.
static bool storedAsFactorWants(const QResource& resource, qreal ratio)
{
    if (ratio != 1.0)
        return resource.compressionAlgorithm() == QResource::ZstdCompression;
    return resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 4 &&
           std::memcmp(resource.data(), "VLZ4", 4) == 0;
}

// Each face of each button of the form, at each factor, with the bytes drawn here, stored as its
// factor wants.
void tst_SpeedButtonStyle::formFacesArePrepared()
{
    for (const QToolButton* button : speedButtons()) {
        for (FaceState state : kPreparedStates) {
            const FaceColours colours = buttonLook(button).colours(state);
            for (qreal ratio : screenFactors()) {
                const QString path = preparedFacePath(button->size(), colours.face, colours.border, ratio);
                const QImage prepared = preparedFace(button->size(), colours.face, colours.border, ratio);
                QVERIFY2(!prepared.isNull(), qPrintable(button->objectName() + QLatin1String(": no ") + path));
                QVERIFY2(sameFace(prepared, drawFace(button->size(), colours.face, colours.border, ratio)),
                         qPrintable(path));
                QVERIFY2(storedAsFactorWants(QResource(path), ratio), qPrintable(path));
            }
        }
    }
}

// So that every prepared face is one compared above.
void tst_SpeedButtonStyle::onlyFormFacesArePrepared()
{
    std::set<QString> expected;
    for (const QToolButton* button : speedButtons())
        for (FaceState state : kPreparedStates)
            for (qreal ratio : screenFactors()) {
                const FaceColours colours = buttonLook(button).colours(state);
                expected.insert(preparedFacePath(button->size(), colours.face, colours.border, ratio));
                if (labelledButtons().contains(button) && isLabelRatio(ratio)) {
                    expected.insert(preparedLabelledFacePath(button->size(), colours.face, colours.border,
                                                             labelOf(button), ratio));
                    expected.insert(preparedLabelStampPath(ratio));
                    if (startsDown(button)) {
                        const FaceColours down = buttonLook(button).colours(FaceState::Down);
                        expected.insert(preparedLabelledFacePath(button->size(), down.face, down.border,
                                                                 labelOf(button), ratio, true));
                    }
                }
                if (labelledButtons().contains(button) && isPatchRatio(ratio)) {
                    expected.insert(preparedLabelPatchPath(button->size(), colours.face, colours.border,
                                                           labelOf(button), ratio,
                                                           subPixel(button->mapTo(button->window(), QPoint()), ratio)));
                    expected.insert(preparedLabelStampPath(ratio));
                }
            }
    // The window's text label over the skin, ui/preparedlabel.h.
    const auto* label = m_window->findChild<QLabel*>(QStringLiteral("LabelDecimales"));
    for (qreal ratio : screenFactors())
        if (isLabelRatio(ratio))
            expected.insert(preparedLabelPath(label->text(), label->font(), label->palette().color(label->foregroundRole()),
                                              label->pos(), ratio));
    std::set<QString> prepared;
    for (QDirIterator it(QStringLiteral(":/faces"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        prepared.insert(it.next());
    QCOMPARE(prepared, expected);
}

// The key holds the ratio exactly: one a rounding away from a prepared one finds no face.
void tst_SpeedButtonStyle::onlyItsOwnRatioFindsAFace()
{
    const QToolButton* button = speedButtons().constFirst();
    const FaceColours colours = buttonLook(button).colours(FaceState::Rest);
    QVERIFY(!preparedFace(button->size(), colours.face, colours.border, 1.25).isNull());
    QVERIFY(preparedFace(button->size(), colours.face, colours.border, std::nextafter(1.25, 2.0)).isNull());
    QVERIFY(preparedFace(button->size(), colours.face, colours.border, std::nextafter(1.25, 0.0)).isNull());
}

// The test's session draws labels as the build's did at the screen's factor (the stamp the build
// laid out is its own), so that the prepared labels below are shown.
void tst_SpeedButtonStyle::labelStampIsThisSessions()
{
    QFile file(preparedLabelStampPath(qApp->devicePixelRatio()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stamp = file.readAll();
    // It names the font of every label the window shows.
    const QStringList fonts = stampedFonts(stamp);
    for (const QToolButton* button : labelledButtons())
        QVERIFY2(fonts.contains(button->font().toString()), qPrintable(button->objectName() + ": " + button->font().toString()));
    if (!rendersAsLabelStamp(stamp, QApplication::style())) {
        // Line by line, for the one that differs.
        const QList<QByteArray> built = stamp.split('\n');
        QList<QFont> named;
        for (const QString& description : fonts) {
            QFont font;
            font.fromString(description);
            named.append(font);
        }
        const QList<QByteArray> here = labelStamp(QApplication::style(), named, "CalcVelmo").split('\n');
        for (qsizetype i = 0; i < std::max(built.size(), here.size()); ++i)
            QCOMPARE(here.value(i), built.value(i));
        QFAIL("the stamp differs");
    }
}

void tst_SpeedButtonStyle::labelledFacesArePrepared_data()
{
    QTest::addColumn<QString>("name");
    QVERIFY(!labelledButtons().isEmpty());
    for (const QToolButton* button : labelledButtons())
        QTest::newRow(qPrintable(button->objectName())) << button->objectName();
}

// Each text button of the window at rest at the screen's factor (run at each label factor): the
// build drew its label over its face with the very bytes drawn here in the window's font, and
// the button paints those; at 1x over the resource's data.
void tst_SpeedButtonStyle::labelledFacesArePrepared()
{
    QFETCH(QString, name);
    const QToolButton* button = m_window->findChild<QToolButton*>(name);
    QVERIFY(button);
    const qreal ratio = qApp->devicePixelRatio();
    QVERIFY(isLabelRatio(ratio));
    // The state it starts in: a checked button shown down is prepared down.
    const bool down = startsDown(button);
    const FaceColours colours = buttonLook(button).colours(down ? FaceState::Down : FaceState::Rest);
    const QString path =
        preparedLabelledFacePath(button->size(), colours.face, colours.border, labelOf(button), ratio, down);
    const QImage prepared = preparedLabelledFace(button->size(), colours.face, colours.border, labelOf(button), ratio,
                                                 QApplication::style(), down);
    QVERIFY2(!prepared.isNull(),
             qPrintable(QLatin1String("no ") + path + QLatin1String(" for ") + button->font().key()));
    const QImage drawn = drawLabelledFace(drawFace(button->size(), colours.face, colours.border, ratio),
                                          button->size(), labelOf(button), down, button->style());
    QVERIFY2(sameFace(prepared, drawn), qPrintable(path));
    QVERIFY(sameFace(painted(button, ratio), prepared));
    QVERIFY2(storedAsFactorWants(QResource(path), ratio), qPrintable(path));
}

void tst_SpeedButtonStyle::labelPatchesArePrepared_data()
{
    labelledFacesArePrepared_data();
}

// Each text button of the window at rest at the screen's factor (run at each fractional label
// factor): the build drew its patch for the button's place in the window with the very bytes
// drawn here, and the button there paints those in device pixels; over a ground, that is the live
// path's face and label to within the rounding of blending twice.
void tst_SpeedButtonStyle::labelPatchesArePrepared()
{
    QFETCH(QString, name);
    const QToolButton* button = m_window->findChild<QToolButton*>(name);
    QVERIFY(button);
    const qreal ratio = qApp->devicePixelRatio();
    if (!isPatchRatio(ratio))
        QSKIP("run at the fractional label factors");
    const QPoint position = button->mapTo(button->window(), QPoint());
    const FaceColours colours = buttonLook(button).colours(FaceState::Rest);
    const QString path = preparedLabelPatchPath(button->size(), colours.face, colours.border, labelOf(button), ratio,
                                                subPixel(position, ratio));
    const QImage prepared = preparedLabelPatch(button->size(), colours.face, colours.border, labelOf(button), ratio,
                                               subPixel(position, ratio), QApplication::style());
    QVERIFY2(!prepared.isNull(), qPrintable(QLatin1String("no ") + path));
    const QImage drawn = drawLabelPatch(drawFace(button->size(), colours.face, colours.border, ratio), position,
                                        button->size(), labelOf(button), QApplication::style());
    QVERIFY2(sameFace(prepared, drawn), qPrintable(path));
    QVERIFY2(sameFace(styledAt(button, position, ratio, Qt::transparent), prepared), qPrintable(path));
    // Over a ground, the patch blended once, where the live path blends the face and its label in
    // turn: the same to within rounding.
    for (const QColor ground : {QColor(0x2a, 0x5c, 0xb0), QColor(Qt::white), QColor(Qt::black)}) {
        const QImage styled = styledAt(button, position, ratio, ground);
        QImage blended(prepared.size(), QImage::Format_ARGB32_Premultiplied);
        blended.fill(ground);
        QPainter painter(&blended);
        painter.drawImage(QPoint(), prepared);
        painter.end();
        QVERIFY2(sameFace(styled, blended), qPrintable(path + QLatin1String(" over ") + ground.name()));
        const int difference = largestDifference(styled, liveAt(button, position, ratio, ground));
        QVERIFY2(difference <= 2, qPrintable(QStringLiteral("%1 over %2: %3/255")
                                                 .arg(path, ground.name())
                                                 .arg(difference)));
    }
    QVERIFY2(QResource(path).compressionAlgorithm() == QResource::NoCompression, qPrintable(path));
}

// A window's button moved where its corner lies at a sub-pixel offset the build did not see takes
// no patch: the style draws it live, face then label over the device.
void tst_SpeedButtonStyle::otherPlacesAreDrawnLive()
{
    const qreal ratio = qApp->devicePixelRatio();
    if (!isPatchRatio(ratio))
        QSKIP("run at the fractional label factors");
    const QToolButton* button = m_window->findChild<QToolButton*>(QStringLiteral("Button7"));
    QVERIFY(button);
    const FaceColours colours = buttonLook(button).colours(FaceState::Rest);
    const QPoint home = button->mapTo(button->window(), QPoint());
    int moved = 0;
    for (int dx = 0; dx < 4; ++dx)
        for (int dy = 0; dy < 4; ++dy) {
            const QPoint position = home + QPoint(dx, dy);
            const QPointF offset = subPixel(position, ratio);
            if (!preparedLabelPatch(button->size(), colours.face, colours.border, labelOf(button), ratio, offset,
                                    QApplication::style())
                     .isNull())
                continue;
            ++moved;
            const QColor ground(0x2a, 0x5c, 0xb0);
            QVERIFY2(sameFace(styledAt(button, position, ratio, ground), liveAt(button, position, ratio, ground)),
                     qPrintable(QStringLiteral("at %1,%2").arg(position.x()).arg(position.y())));
        }
    QVERIFY(moved > 0);
}

void tst_SpeedButtonStyle::otherLabelsAreDrawn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("down");
    QTest::newRow("another text") << QStringLiteral("%%") << true << 13 << false;
    QTest::newRow("another size") << QStringLiteral("7") << true << 12 << false;
    QTest::newRow("disabled") << QStringLiteral("7") << false << 11 << false;
    QTest::newRow("pressed") << QStringLiteral("7") << true << 11 << true;
}

// A label the build did not prepare (another text, font or state) is drawn over its face, with
// the same bytes as drawLabelledFace.
void tst_SpeedButtonStyle::otherLabelsAreDrawn()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(int, pixels);
    QFETCH(bool, down);

    const QToolButton* model = m_window->findChild<QToolButton*>(QStringLiteral("Button7"));
    QVERIFY(model);
    QToolButton button;
    button.setProperty("Transparent", true);
    button.setFixedSize(model->size());
    button.setText(text);
    QFont font = model->font();
    font.setPixelSize(pixels);
    button.setFont(font);
    button.setEnabled(enabled);
    button.setDown(down);
    styleSpeedButton(&button);
    const FaceColours colours = buttonLook(&button).colours(down ? FaceState::Down : FaceState::Rest);
    const FaceLabel label = labelOf(&button);
    QVERIFY(preparedLabelledFace(button.size(), colours.face, colours.border, label, 1.0, QApplication::style())
                .isNull());
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.text = text;
    option.font = font;
    if (down)
        option.state |= QStyle::State_Sunken;
    QImage image((button.size()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    button.style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
    painter.end();
    const QImage expected = drawLabelledFace(drawFace(button.size(), colours.face, colours.border, 1.0), button.size(),
                                             label, down, button.style());
    QVERIFY(sameFace(image, expected));
    // Not a bare face: the label is on it.
    QVERIFY(!sameFace(image, drawFace(button.size(), colours.face, colours.border, 1.0)));
}

void tst_SpeedButtonStyle::buttonPaintsItsFace_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QPoint>("at");  // where the button lies on the device

    const QToolButton* opaque = nullptr;
    const QToolButton* transparent = nullptr;
    for (const QToolButton* button : speedButtons()) {
        const QVariant property = button->property("Transparent");
        (!property.isValid() || property.toBool() ? transparent : opaque) = button;
    }
    QVERIFY(opaque && transparent);
    QTest::newRow("transparent, at 1") << true << transparent->size() << 1.0 << true << QPoint();
    QTest::newRow("opaque, at 1.25") << false << opaque->size() << 1.25 << true << QPoint();
    QTest::newRow("transparent, at 3") << true << transparent->size() << 3.0 << true << QPoint();
    QTest::newRow("opaque, at 1.1") << false << opaque->size() << 1.1 << false << QPoint();
    QTest::newRow("odd size, at 1") << true << QSize(13, 7) << 1.0 << false << QPoint();
    QTest::newRow("odd size, at 2") << false << QSize(13, 40) << 2.0 << false << QPoint();
    // Away from the origin a whole ratio's face lands on the device pixels of its place.
    QTest::newRow("transparent, at 2, placed") << true << transparent->size() << 2.0 << true << QPoint(7, 3);
    QTest::newRow("opaque, at 3, placed") << false << opaque->size() << 3.0 << true << QPoint(5, 11);
    QTest::newRow("transparent, at 1, placed") << true << transparent->size() << 1.0 << true << QPoint(7, 3);
}

// A button painted by the style shows the face as drawFace draws it, prepared or not.
void tst_SpeedButtonStyle::buttonPaintsItsFace()
{
    QFETCH(bool, transparent);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(bool, prepared);
    QFETCH(QPoint, at);

    QToolButton button;
    button.setProperty("Transparent", transparent);
    button.setFixedSize(size);
    styleSpeedButton(&button);
    const FaceColours colours = buttonLook(&button).colours(FaceState::Rest);
    const QImage expected = drawFace(size, colours.face, colours.border, ratio);
    const QPoint pixels = (QPointF(at) * ratio).toPoint();
    QImage painted(expected.size() + QSize(pixels.x(), pixels.y()), QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(ratio);
    // The ratio the style is handed, through the paint device (in 1/65536ths with Qt 6.4).
    const qreal handed = static_cast<const QPaintDevice&>(painted).devicePixelRatio();
    QCOMPARE(!preparedFace(size, colours.face, colours.border, handed).isNull(), prepared);
    painted.fill(Qt::transparent);
    // As the button paints itself, on a device of that ratio.
    QStyleOptionToolButton option;
    option.initFrom(&button);
    option.rect.moveTopLeft(at);
    QPainter painter(&painted);
    button.style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
    painter.end();
    QImage face = painted.copy(QRect(pixels, expected.size()));
    face.setDevicePixelRatio(ratio);
    QVERIFY(sameFace(face, expected));
    // Nothing painted beside it.
    const QRect inside(pixels, expected.size());
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (!inside.contains(x, y) && painted.pixel(x, y) != 0)
                QFAIL(qPrintable(QStringLiteral("painted at %1,%2, beside the face").arg(x).arg(y)));
}

void tst_SpeedButtonStyle::operatorsAtEachFactor_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("prepared");
    QTest::newRow("1.25, prepared") << 1.25 << true;
    QTest::newRow("1.5, prepared") << 1.5 << true;
    QTest::newRow("1.75, prepared") << 1.75 << true;
    QTest::newRow("1.125, scaled") << 1.125 << false;
    QTest::newRow("2, drawn") << 2.0 << true;
}

// Each operator's icon gives at ratio what scaling its 2x picture down gives, the build having
// scaled it where it prepared that ratio.
void tst_SpeedButtonStyle::operatorsAtEachFactor()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, prepared);
    int operators = 0;
    for (const QToolButton* button : speedButtons()) {
        const QStringList pictures = button->property("Pictures").toStringList();
        if (pictures.isEmpty())
            continue;
        ++operators;
        const QString twice = pictures.last();
        QVERIFY2(twice.endsWith(QLatin1String("@2x.bmp")), qPrintable(twice));
        const QSize size = (QSizeF(button->iconSize()) * ratio).toSize();
        QImage expected = QPixmap::fromImage(preparedpicture::fromResource(twice))
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .toImage();
        QString variant = pictures.first();
        variant.insert(variant.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(ratio));
        QCOMPARE(!preparedpicture::sizeOf(variant).isEmpty(), prepared);
        if (prepared)
            QVERIFY2(sameFace(preparedpicture::fromResource(variant), expected), qPrintable(variant));
        const QImage shown = button->icon().pixmap(button->iconSize(), ratio).toImage();
        QCOMPARE(shown.size(), size);
        expected.setDevicePixelRatio(shown.devicePixelRatio());
        QVERIFY2(sameFace(shown, expected), qPrintable(twice));
    }
    QCOMPARE(operators, 8);
}

QTEST_MAIN(tst_SpeedButtonStyle)
#include "tst_speedbuttonstyle.moc"
