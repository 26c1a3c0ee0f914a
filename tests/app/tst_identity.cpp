// SPDX-License-Identifier: MIT
// Tests of the application's identity: the Windows icon file, the pictures, their resources, the versions.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QtEndian>
#include <QWidget>
#include <QtTest>

#include <cstdint>

#include "app/identity.h"
#include "app/windowicon.h"
#include "platform/pictures/preparedpicture.h"

namespace {

QString sourcePath(const char* relative) { return QStringLiteral(VELMO_SOURCE_DIR "/") + relative; }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int u8(const QByteArray& d, qsizetype at) { return std::uint8_t(d[at]); }
int u16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<std::uint16_t>(d.constData() + at); }
qint64 u32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<std::uint32_t>(d.constData() + at); }

struct IcoEntry {
    int size;
    int bits;
};
// The images in the order the directory lists them.
constexpr IcoEntry kIcoEntries[] = {
    {16, 4}, {16, 8}, {16, 32}, {32, 4}, {32, 8}, {32, 32}, {48, 4}, {48, 8}, {48, 32}, {256, 32},
};

} // namespace

class tst_Identity : public QObject {
    Q_OBJECT

private slots:
    void icoDirectory();
    void icoImages_data();
    void icoImages();
    void pictures_data();
    void pictures();
    void highDpiButtons();
    void windowIcon_data();
    void windowIcon();
    void windowIconAfterTheFirstFrame();
    void versionsAgree();
};

// The directory and each image header, read byte by byte as Windows reads them.
void tst_Identity::icoDirectory()
{
    const QByteArray ico = readAll(sourcePath("app/CalcVelmo.ico"));
    QVERIFY(ico.size() > 6);
    QCOMPARE(u16(ico, 0), 0); // reserved
    QCOMPARE(u16(ico, 2), 1); // icon, not cursor
    QCOMPARE(u16(ico, 4), int(std::size(kIcoEntries)));

    qint64 next = 6 + 16 * qint64(std::size(kIcoEntries)); // images follow the directory, in order
    for (int i = 0; i < int(std::size(kIcoEntries)); ++i) {
        const IcoEntry want = kIcoEntries[i];
        const qsizetype e = 6 + 16 * i;
        const QByteArray where = QByteArray::number(want.size) + " px, " + QByteArray::number(want.bits) + " bits";
        QVERIFY2(u8(ico, e) == want.size % 256 && u8(ico, e + 1) == want.size % 256, where);
        QVERIFY2(u8(ico, e + 2) == (want.bits == 4 ? 16 : 0), where); // palette size, 0 from 256 on
        QVERIFY2(u16(ico, e + 4) == 1 && u16(ico, e + 6) == want.bits, where);
        const qint64 bytes = u32(ico, e + 8), offset = u32(ico, e + 12);
        QVERIFY2(offset == next && offset + bytes <= ico.size(), where);
        next = offset + bytes;

        const QByteArray image = ico.mid(offset, bytes);
        if (want.size == 256) {
            QVERIFY2(image.startsWith("\x89PNG\r\n\x1a\n"), where);
            continue;
        }
        // BITMAPINFOHEADER with the height of colour and mask together, then the palette,
        // the colour rows and the 1-bit mask rows, each row padded to 4 bytes.
        QVERIFY2(u32(image, 0) == 40 && u32(image, 4) == want.size && u32(image, 8) == 2 * want.size, where);
        QVERIFY2(u16(image, 12) == 1 && u16(image, 14) == want.bits && u32(image, 16) == 0, where);
        const qint64 palette = want.bits == 32 ? 0 : 4 << want.bits;
        const qint64 colourRow = (want.size * want.bits + 31) / 32 * 4, maskRow = (want.size + 31) / 32 * 4;
        QVERIFY2(bytes == 40 + palette + (colourRow + maskRow) * want.size, where);
    }
    QCOMPARE(next, ico.size());
}

void tst_Identity::icoImages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bits");
    for (int i = 0; i < int(std::size(kIcoEntries)); ++i)
        QTest::addRow("%d px, %d bits", kIcoEntries[i].size, kIcoEntries[i].bits)
            << i << kIcoEntries[i].size << kIcoEntries[i].bits;
}

// Decoded by Qt's own reader, each image shows the picture of its size: exactly at 32 bits;
// at 4 and 8 bits opaque where the picture is at least half opaque, in nearby colours.
void tst_Identity::icoImages()
{
    QFETCH(int, index);
    QFETCH(int, size);
    QFETCH(int, bits);

    QImageReader reader(sourcePath("app/CalcVelmo.ico"));
    QVERIFY(reader.jumpToImage(index));
    const QImage read = reader.read();
    const QImage image = read.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    const QImage picture = QImage(sourcePath("assets/icons/calcvelmo-") + QString::number(size) + ".png")
                               .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), image.size());

    if (bits == 32) {
        // Compared premultiplied: the reader may premultiply, and going back rounds.
        QCOMPARE(read.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return;
    }
    qint64 error = 0, opaque = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb got = image.pixel(x, y), want = picture.pixel(x, y);
            QCOMPARE(qAlpha(got), qAlpha(want) >= 128 ? 255 : 0);
            if (qAlpha(got)) {
                ++opaque;
                error += qAbs(qRed(got) - qRed(want)) + qAbs(qGreen(got) - qGreen(want))
                         + qAbs(qBlue(got) - qBlue(want));
            }
        }
    // Mean error over the three channels: 16 colours blur the gradient, 256 keep it nearly whole.
    const double mean = double(error) / double(opaque);
    QVERIFY2(mean <= (bits == 4 ? 12.0 : 3.0), qPrintable(QString::number(mean)));
}

void tst_Identity::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const char* const buttons[] = {"plus", "minus", "multiply", "divide", "sqrt", "square", "power"};
    for (const char* name : buttons) {
        QTest::addRow("%s", name) << QStringLiteral(":/buttons/%1.bmp").arg(name) << QSize(24, 24);
        QTest::addRow("%s@2x", name) << QStringLiteral(":/buttons/%1@2x.bmp").arg(name) << QSize(48, 48);
    }
    QTest::newRow("backspace") << QStringLiteral(":/buttons/backspace.bmp") << QSize(24, 16);
    QTest::newRow("backspace@2x") << QStringLiteral(":/buttons/backspace@2x.bmp") << QSize(48, 32);
    for (int size : identity::kIconSizes)
        QTest::addRow("window icon %d", size) << QStringLiteral(":/icons/calcvelmo-%1.bmp").arg(size)
                                              << QSize(size, size);
}

// The committed picture a prepared resource is made from, as the reader gives it.
QImage committedPicture(const QString& resourcePath)
{
    const QString group = resourcePath.section('/', 1, 1);
    const QString name = resourcePath.section('/', 2).replace(QLatin1String(".bmp"), QLatin1String(".png"));
    QImage image = QImage(sourcePath(group == "icons" ? "assets/icons/" : "assets/buttons/") + name)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);  // the file reader takes 2 from a name in @2x
    return image;
}

// Every picture is in the program's resources, prepared, at its size, on a transparent
// background, and the same as the committed file it was made from.
void tst_Identity::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QImage image = preparedpicture::fromResource(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size.width() - 1, 0)), 0);
    QCOMPARE(image, committedPicture(path));
}

// On a screen of device pixel ratio 2 a button's icon draws from its @2x picture; asked for
// less than a picture's size, it gives that picture scaled down.
void tst_Identity::highDpiButtons()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0); // QT_SCALE_FACTOR=2, set by the test's environment
    const QString oneX = QStringLiteral(":/buttons/plus.bmp"), twoX = QStringLiteral(":/buttons/plus@2x.bmp");
    const QIcon icon = preparedpicture::icon({oneX, twoX});
    QCOMPARE(icon.availableSizes(), QList<QSize>({{24, 24}, {48, 48}}));
    const QPixmap dense = icon.pixmap(QSize(24, 24), 2.0);
    QCOMPARE(dense.size(), QSize(48, 48));
    QCOMPARE(dense.devicePixelRatio(), 2.0);
    QImage denseImage = dense.toImage();
    denseImage.setDevicePixelRatio(1);
    QCOMPARE(denseImage, committedPicture(twoX));
    QCOMPARE(icon.pixmap(QSize(24, 24), 1.0).toImage(), committedPicture(oneX));
    QCOMPARE(icon.pixmap(QSize(36, 36), 1.0).size(), QSize(36, 36));
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
    QCOMPARE(icon.pixmap(QSize(96, 96), 1.0).size(), QSize(48, 48));  // never scaled up
}

void tst_Identity::windowIcon_data()
{
    QTest::addColumn<int>("size");
    for (int size : identity::kIconSizes)
        QTest::addRow("%d", size) << size;
}

// The window icon has a picture of each size, the same as the committed file of that size.
void tst_Identity::windowIcon()
{
    QFETCH(int, size);

    const QIcon icon = windowicon::icon();
    QList<QSize> sizes;
    for (int s : identity::kIconSizes)
        sizes.append(QSize(s, s));
    QCOMPARE(icon.availableSizes(), sizes);
    const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(shown, committedPicture(QStringLiteral(":/icons/calcvelmo-%1.bmp").arg(size)));
}

// The application gets its window icon once the window has shown its first frame, not before.
void tst_Identity::windowIconAfterTheFirstFrame()
{
    QGuiApplication::setWindowIcon(QIcon());
    QWidget window;
    window.winId();  // the native window, as the main window makes it in its constructor
    windowicon::setAfterFirstFrame(window.windowHandle());
    QCoreApplication::processEvents();
    QVERIFY(QGuiApplication::windowIcon().isNull());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(QGuiApplication::windowIcon().availableSizes(), windowicon::icon().availableSizes());
    QCOMPARE(window.windowIcon().availableSizes().size(), int(identity::kIconSizes.size()));
}

// The identity, the Windows resources and the metainfo are generated from the project version;
// the desktop entry's name and the metainfo's ids are written by hand and must agree.
void tst_Identity::versionsAgree()
{
    // The package's version is written by hand in the changelog's first entry; without a Debian
    // revision it is the program's.
    const QString changelog = QString::fromUtf8(readAll(sourcePath("debian/changelog")));
    const QRegularExpression firstEntry(QStringLiteral("^calcvelmo \\(([^)-]+)(-[^)]*)?\\)"));
    const QRegularExpressionMatch entry = firstEntry.match(changelog);
    QVERIFY2(entry.hasMatch(), qPrintable(changelog.left(80)));
    QCOMPARE(entry.captured(1), QString::fromLatin1(identity::kVersion));

    const QString rc = QString::fromLatin1(readAll(QStringLiteral(VELMO_WINDOWS_RC)));
    QString dotted = QString::fromLatin1(identity::kVersion);
    QVERIFY(rc.contains(QRegularExpression("^FILEVERSION " + dotted.replace('.', ',') + "$",
                                           QRegularExpression::MultilineOption)));
    QVERIFY(rc.contains(QStringLiteral("VALUE \"FileVersion\", \"%1\"").arg(identity::kVersion)));
    QVERIFY2(!rc.contains('@'), "a template variable is left in the resource script");

    const QString metainfo = QString::fromUtf8(readAll(QStringLiteral(VELMO_METAINFO)));
    QVERIFY2(!metainfo.isEmpty(), VELMO_METAINFO);
    QVERIFY(QStringLiteral(VELMO_METAINFO).endsWith(QStringLiteral("/%1.metainfo.xml").arg(identity::kDesktopFileName)));
    QVERIFY(metainfo.contains(QStringLiteral("<release version=\"%1\"").arg(identity::kVersion)));
    QVERIFY(metainfo.contains(QStringLiteral("<id>%1</id>").arg(identity::kDesktopFileName)));
    QVERIFY(metainfo.contains(
        QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(identity::kDesktopFileName)));
    QVERIFY2(!metainfo.contains('@'), "a template variable is left in the metainfo");

    const QString desktopName = QStringLiteral("app/%1.desktop").arg(identity::kDesktopFileName);
    const QString desktop = QString::fromUtf8(readAll(sourcePath(qPrintable(desktopName))));
    QVERIFY2(desktop.contains(QStringLiteral("\nName=%1\n").arg(identity::kDisplayName)), qPrintable(desktopName));
}

QTEST_MAIN(tst_Identity)
#include "tst_identity.moc"
