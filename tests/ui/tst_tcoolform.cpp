// SPDX-License-Identifier: MIT
// TCoolForm on a test form, offscreen: borderless form, pinned position, outline, painting, popup, presses.
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QResource>
#include <QtEndian>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <iterator>
#include <memory>

#include "platform/pictures/preparedpicture.h"
#include "platform/windowregion.h"
#include "screenfactors.h"
#include "support/skinpictures.h"
#include "ui/CoolForm.h"

namespace {

using namespace skintest;

// The 2 x 2 blocks (at even coordinates) that are not of one colour: none in
// a picture that is another one pixel-doubled.
int mixedBlocks(const QImage& image)
{
    int mixed = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            mixed += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
        }
    return mixed;
}

// A form as the main window's setup code builds it: the skin first, then a
// speed button lying on it.
struct SkinForm {
    QWidget form;
    TCoolForm* skin;
    QToolButton* button;

    SkinForm()
    {
        form.resize(648, 400);
        skin = new TCoolForm(&form);
        skin->setGeometry(QRect(0, 0, 648, 400));
        skin->setPicture(QPixmap::fromImage(preparedpicture::fromResource(QStringLiteral(":/skin/skin.bmp"))));
        skin->setMask2Source(QStringLiteral(":/skin/mask2.bin"));
        button = new QToolButton(&form);
        button->setGeometry(211, 218, 30, 30);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(QStringLiteral("2"));
    }

    bool show(QPoint at = {50, 60})
    {
        form.move(at);
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
};

} // namespace

class tst_TCoolForm : public QObject {
    Q_OBJECT

private slots:
    void borderless();
    void reparentedOntoFormMakesItBorderless();
    void pinnedAtOrigin_data();
    void pinnedAtOrigin();
    void outline();
    void readMask2_data();
    void readMask2();
    void paintsAtNaturalSize();
    void pictureVariant_data();
    void pictureVariant();
    void resourcePicturesAreTheCommittedOnes_data();
    void resourcePicturesAreTheCommittedOnes();
    void showsTheVariantOfItsScreenFactor();
    void atOtherScreenFactors_data();
    void atOtherScreenFactors();
    void popupAtPointer();
    void noPopupOverButton();
    void toolButtonPressesAndDoesNotMove();
    void leftDragFollowsPointer();
    void pressWithoutMovementStays_data();
    void pressWithoutMovementStays();
};

void tst_TCoolForm::borderless()
{
    SkinForm f;
    QVERIFY(f.form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(f.show());
    QVERIFY(f.form.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
}

void tst_TCoolForm::reparentedOntoFormMakesItBorderless()
{
    QWidget form;
    QWidget inner(&form);
    auto* skin = new TCoolForm(&inner);
    QVERIFY(!form.windowFlags().testFlag(Qt::FramelessWindowHint));  // its parent is no form
    skin->setParent(&form);
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(skin->pos(), QPoint(0, 0));
}

void tst_TCoolForm::pinnedAtOrigin_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("setGeometry") << 0;
    QTest::newRow("move") << 1;
    QTest::newRow("move through QWidget") << 2;
    QTest::newRow("setGeometry through QWidget") << 3;
}

void tst_TCoolForm::pinnedAtOrigin()
{
    QFETCH(int, how);
    SkinForm f;
    QVERIFY(f.show());
    QWidget* asWidget = f.skin;
    switch (how) {
    case 0: f.skin->setGeometry(QRect(30, 40, 648, 400)); break;
    case 1: f.skin->move(30, 40); break;
    case 2: asWidget->move(30, 40); break;
    case 3: asWidget->setGeometry(30, 40, 648, 400); break;
    }
    QCOMPARE(f.skin->geometry(), QRect(0, 0, 648, 400));
}

void tst_TCoolForm::outline()
{
    SkinForm f;
    const QList<QRect> stored = storedRects();
    QCOMPARE(stored.size(), 518);
    QCOMPARE(rectsOf(f.form.mask()), stored);  // applied before the first show
    QVERIFY(f.show());
    QCOMPARE(rectsOf(f.form.windowHandle()->mask()), stored);
    QCOMPARE(f.skin->mask2(), storedBlock());
}

void tst_TCoolForm::readMask2_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rects");
    const QByteArray stored = storedBlock();
    QTest::newRow("stored") << stored << true << 518;
    QTest::newRow("length 0") << QByteArray(4, '\0') << true << 0;
    QTest::newRow("length not matching") << stored.left(stored.size() - 16) << false << 0;
    QByteArray lying = stored;
    lying[12] = 7;  // nCount 519: one rectangle more than the length holds
    QTest::newRow("lying header") << lying << false << 0;
}

void tst_TCoolForm::readMask2()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, accepted);
    QFETCH(int, rects);
    QWidget form;
    auto* skin = new TCoolForm(&form);
    QCOMPARE(skin->readMask2(block), accepted);
    QCOMPARE(form.mask().rectCount(), rects);
}

void tst_TCoolForm::paintsAtNaturalSize()
{
    SkinForm f;
    // The picture over the widget's background: its edge pixels are partly transparent.
    QImage skinPicture(f.skin->picture().size(), QImage::Format_RGB32);
    skinPicture.fill(f.skin->palette().color(QPalette::Window));
    QPainter(&skinPicture).drawPixmap(0, 0, f.skin->picture());
    QCOMPARE(skinPicture.size(), QSize(647, 400));
    QVERIFY(f.show());
    QImage shown = f.skin->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 647, 400), skinPicture);

    // A small picture stays small, at the top-left corner.
    QPixmap small(20, 10);
    small.fill(Qt::red);
    f.skin->setPicture(small);
    shown = f.skin->grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(19, 9), QColor(Qt::red));
    QVERIFY(shown.pixelColor(20, 5) != QColor(Qt::red));
    QVERIFY(shown.pixelColor(5, 10) != QColor(Qt::red));
}

void tst_TCoolForm::pictureVariant_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("file");
    // Each screen factor's own picture, the next larger one between two factors, 1x below 1 and
    // the finest beyond the last.
    const auto file = [](const char* name) {
        return qstrcmp(name, "1") == 0 ? QStringLiteral(":/skin/skin.bmp")
                                        : QStringLiteral(":/skin/skin@%1x.bmp").arg(QLatin1String(name));
    };
    const auto& factors = screenfactors::kFactors;
    const auto& names = screenfactors::kNames;
    QTest::newRow("below 1") << 0.75 << file("1");
    for (std::size_t i = 0; i < std::size(factors); ++i) {
        if (i > 0)
            QTest::addRow("between %s and %s", names[i - 1], names[i])
                << (factors[i - 1] + factors[i]) / 2 << file(names[i]);
        QTest::addRow("%s", names[i]) << factors[i] << file(names[i]);
    }
    QTest::newRow("beyond the finest") << factors[std::size(factors) - 1] + 1 << file(names[std::size(names) - 1]);
}

void tst_TCoolForm::pictureVariant()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, file);
    QCOMPARE(TCoolForm::pictureVariant(QStringLiteral(":/skin/skin.bmp"), ratio), file);
    // A picture without variants is drawn at every ratio.
    QCOMPARE(TCoolForm::pictureVariant(QStringLiteral(":/about/background.jpg"), ratio),
             QStringLiteral(":/about/background.jpg"));
}

void tst_TCoolForm::resourcePicturesAreTheCommittedOnes_data()
{
    QTest::addColumn<qreal>("ratio");
    for (const qreal ratio : screenfactors::kFactors)
        QTest::newRow(qPrintable(QString::number(ratio))) << ratio;
}

// The build lays each committed picture out for drawing from the resources
// with its edge coverage: opaque exactly on the outline as Qt maps it to the
// device pixels of its ratio (where the committed picture follows the outline
// rule) with the picture's own pixels there; beyond it, the coverage,
// partly transparent along both sides and transparent away from the shape.
void tst_TCoolForm::resourcePicturesAreTheCommittedOnes()
{
    QFETCH(qreal, ratio);
    const QString resource = TCoolForm::pictureVariant(QStringLiteral(":/skin/skin.bmp"), ratio);
    // Every variant is packed (platform/pictures/preparedpicture.h), unpacked on a start's first
    // need and drawn from the user's picture cache after that.
    const QResource stored(resource);
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray magic(reinterpret_cast<const char*>(stored.data()), 4);
    QVERIFY2(magic == "VLZ4", magic.toHex().constData());
    const QImage picture = committedPicture(resource), edge = committedEdge(resource);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(qCeil(647 * ratio), qCeil(400 * ratio)));
    QCOMPARE(edge.size(), picture.size());
    const QRegion device = deviceOutline(ratio);
    QCOMPARE(breaksOutlineRule(picture, device), QPoint(-1, -1));

    const QImage drawn = preparedPicture(resource);
    QCOMPARE(drawn.size(), picture.size());
    QCOMPARE(rectsOf(opaquePixels(drawn).xored(device)), QList<QRect>{});
    int partial[2] = {0, 0};  // left and right of the apex
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb want = qAlpha(edge.pixel(x, y)) == 255 ? picture.pixel(x, y) : qPremultiply(edge.pixel(x, y));
            if (drawn.pixel(x, y) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            const int alpha = qAlpha(want);
            partial[x >= drawn.width() / 2] += alpha > 0 && alpha < 255;
        }
    QVERIFY(qAlpha(drawn.pixel(0, 0)) == 0 && qAlpha(drawn.pixel(drawn.width() - 1, drawn.height() / 2)) == 0);
    // Each side's stairs, some 400 rows, are smoothed (the tabs' edges too).
    for (const int side : partial)
        QVERIFY2(side > 300 * ratio, qPrintable(QStringLiteral("%1 and %2").arg(partial[0]).arg(partial[1])));
}

// Drawn from its source, the skin shows at its device pixels the picture of
// its screen's factor, and the outline as Qt maps it to device pixels is that
// picture's outline. Runs here at factor 1, and at the other factors in a
// process of their own (atOtherScreenFactors).
void tst_TCoolForm::showsTheVariantOfItsScreenFactor()
{
    QWidget form;
    form.resize(648, 400);
    auto* skin = new TCoolForm(&form);
    skin->setGeometry(QRect(0, 0, 648, 400));
    skin->setPictureSource(QStringLiteral(":/skin/skin.bmp"));
    skin->setMask2Source(QStringLiteral(":/skin/mask2.bin"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const qreal factor = form.devicePixelRatioF();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(factor, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const QString variant = TCoolForm::pictureVariant(skin->pictureSource(), factor);
    QCOMPARE(variant, QStringLiteral(":/skin/skin%1.bmp").arg(factor == 1 ? QString() : QStringLiteral("@%1x").arg(factor)));
    const QImage drawn = preparedPicture(variant);
    QCOMPARE(drawn.size(), QSize(qCeil(647 * factor), qCeil(400 * factor)));
    QCOMPARE(skin->picture().size(), drawn.size());

    // The translucent form shows the picture with its edge coverage and
    // nothing of its own: no background inside the outline or beyond it.
    QImage shown = form.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.size(), QSize(qRound(648 * factor), qRound(400 * factor)));
    for (int x = drawn.width(); x < shown.width(); ++x)
        for (int y = 0; y < shown.height(); ++y)
            QCOMPARE(qAlpha(shown.pixel(x, y)), 0);
    shown = shown.copy(QRect(QPoint(0, 0), drawn.size()));
    QCOMPARE(shown, drawn);

    QCOMPARE(rectsOf(form.mask()), storedRects());  // the outline stays in window pixels
    const QRegion device = QTransform::fromScale(factor, factor).map(form.mask());
    QCOMPARE(device.rectCount(), 518);
    QCOMPARE(rectsOf(opaquePixels(shown).xored(device)), QList<QRect>{});
    QCOMPARE(breaksOutlineRule(committedPicture(variant), device), QPoint(-1, -1));

    const QImage oneX = preparedpicture::fromResource(QStringLiteral(":/skin/skin.bmp")).convertToFormat(QImage::Format_RGB32);
    if (factor == 2.0) {
        QVERIFY(shown != oneX.scaled(shown.size()));
        QCOMPARE(mixedBlocks(oneX.scaled(shown.size())), 0);  // what pixel doubling gives
        QVERIFY2(mixedBlocks(shown) > 5000, qPrintable(QString::number(mixedBlocks(shown))));
    }
}

void tst_TCoolForm::atOtherScreenFactors_data()
{
    QTest::addColumn<QString>("factor");
    for (const char* factor : screenfactors::kNames)
        if (qstrcmp(factor, "1") != 0)
            QTest::newRow(factor) << QString::fromLatin1(factor);
}

void tst_TCoolForm::atOtherScreenFactors()
{
    QFETCH(QString, factor);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("showsTheVariantOfItsScreenFactor")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : tst_TCoolForm::showsTheVariantOfItsScreenFactor()"), output.constData());
}

void tst_TCoolForm::popupAtPointer()
{
    SkinForm f;
    QMenu menu;
    menu.addAction(QStringLiteral("Copier"));
    f.skin->setPopupMenu(&menu);
    QVERIFY(f.show());
    const QPoint local(324, 120);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, f.skin->mapToGlobal(local));
    QApplication::sendEvent(f.skin, &event);
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(menu.pos(), f.skin->mapToGlobal(local));
    menu.close();
}

void tst_TCoolForm::noPopupOverButton()
{
    SkinForm f;
    QMenu menu;
    menu.addAction(QStringLiteral("Copier"));
    f.skin->setPopupMenu(&menu);
    QVERIFY(f.show());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.button, &event);
    QTest::qWait(50);
    QVERIFY(!menu.isVisible());
}

void tst_TCoolForm::toolButtonPressesAndDoesNotMove()
{
    SkinForm f;
    QVERIFY(f.show());
    const QPoint start = f.form.pos();
    QSignalSpy clicked(f.button, &QToolButton::clicked);
    QTest::mousePress(f.button, Qt::LeftButton, {}, QPoint(15, 15));
    QVERIFY(f.button->isDown());
    QTest::mouseMove(f.button, QPoint(20, 22));
    QCOMPARE(f.form.pos(), start);
    QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(20, 22));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.form.pos(), start);
}

// Offscreen offers no system move: the skin moves the window itself.
void tst_TCoolForm::leftDragFollowsPointer()
{
    SkinForm f;
    QVERIFY(f.show());
    const QPoint start = f.form.pos();
    QTest::mousePress(f.skin, Qt::LeftButton, {}, QPoint(324, 120));
    QTest::mouseMove(f.skin, QPoint(364, 150));
    QCOMPARE(f.form.pos(), start + QPoint(40, 30));
    QTest::mouseRelease(f.skin, Qt::LeftButton, {}, QPoint(324, 120));
    // After the release the pointer no longer drags the window.
    QTest::mouseMove(f.skin, QPoint(200, 200));
    QCOMPARE(f.form.pos(), start + QPoint(40, 30));
}

void tst_TCoolForm::pressWithoutMovementStays_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_TCoolForm::pressWithoutMovementStays()
{
    QFETCH(Qt::MouseButton, button);
    SkinForm f;
    QVERIFY(f.show());
    const QPoint start = f.form.pos();
    QTest::mousePress(f.skin, button, {}, QPoint(324, 120));
    QTest::mouseRelease(f.skin, button, {}, QPoint(324, 120));
    QCOMPARE(f.form.pos(), start);
    if (button != Qt::LeftButton) {
        // Only the left button drags.
        QTest::mousePress(f.skin, button, {}, QPoint(324, 120));
        QTest::mouseMove(f.skin, QPoint(350, 140));
        QTest::mouseRelease(f.skin, button, {}, QPoint(350, 140));
        QCOMPARE(f.form.pos(), start);
    }
}

QTEST_MAIN(tst_TCoolForm)
#include "tst_tcoolform.moc"
