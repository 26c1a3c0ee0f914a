// SPDX-License-Identifier: MIT
// The error box's stop icon at the screen's factor: the toolkit's bitmap at 1, the same
// picture drawn for the factor's pixels elsewhere (run at each factor from 1 to 3).
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QtTest>

#include "platform/messagebox.h"
#include "platform/pictures/stopicon.h"
#include "screenfactors.h"

namespace {

constexpr int kIconSize = 32;

// The toolkit's stop bitmap at its 32 pixels.
QImage bitmap()
{
    return qApp->style()
        ->standardIcon(QStyle::SP_MessageBoxCritical)
        .pixmap(QSize(kIconSize, kIconSize), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What a pixel shows: nothing, the disc's red, the cross's white or the shadow's grey.
char kind(QRgb p)
{
    if (qAlpha(p) < 128)
        return '.';
    if (qRed(p) > 200 && qGreen(p) > 200)
        return 'W';
    return qRed(p) > 200 ? 'R' : 'g';
}

// Where block lies in image, pixel for pixel (each channel within 1); (-1, -1) if nowhere.
QPoint find(const QImage& image, const QImage& block)
{
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 && qAbs(qBlue(a) - qBlue(b)) <= 1;
    };
    for (int oy = 0; oy + block.height() <= image.height(); ++oy)
        for (int ox = 0; ox + block.width() <= image.width(); ++ox) {
            bool same = true;
            for (int y = 0; same && y < block.height(); ++y)
                for (int x = 0; same && x < block.width(); ++x)
                    same = near(image.pixel(ox + x, oy + y), block.pixel(x, y));
            if (same)
                return {ox, oy};
        }
    return {-1, -1};
}

} // namespace

class tst_StopIcon : public QObject {
    Q_OBJECT

private slots:
    void shownAtTheScreenFactor();
    void drawingFollowsTheBitmap_data();
    void drawingFollowsTheBitmap();
};

void tst_StopIcon::shownAtTheScreenFactor()
{
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    owner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    bool inspected = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        const auto closeBox = qScopeGuard([box] { QTest::keyClick(box, Qt::Key_Return); });
        inspected = true;
        const qreal ratio = box->devicePixelRatio();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        QVERIFY(label);
        // The bitmap's size in logical pixels, as the box has always shown it.
        const int size = kIconSize;
        const QPixmap shown = label->pixmap();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.size(), QSize(qRound(size * ratio), qRound(size * ratio)));
        const QImage expected = ratio == 1.0 ? bitmap() : drawStopIcon(ratio, size);
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);

        // On the screen: the icon's pixels unscaled, over the box's background.
        const QImage screen = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage over(expected.size(), QImage::Format_RGB32);
        over.fill(label->palette().color(QPalette::Window));
        QPainter(&over).drawImage(QPoint(), [&] {
            QImage unscaled = expected;
            unscaled.setDevicePixelRatio(1);
            return unscaled;
        }());
        const QPoint at = find(screen, over);
        QVERIFY2(at.x() >= 0, qPrintable(QStringLiteral("the icon's %1-pixel drawing is not on the %2x%3 label")
                                             .arg(expected.width())
                                             .arg(screen.width())
                                             .arg(screen.height())));
    });
    QtMessageBoxService().show("Division par z\xE9ro en virgule flottante.", "Calc Velmo", MessageIcon::Error);
    QVERIFY(inspected);
}

void tst_StopIcon::drawingFollowsTheBitmap_data()
{
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : screenfactors::kFactors)
        QTest::addRow("%gx", ratio) << ratio;
}

// At the centre of each of the bitmap's pixels the drawing shows what the bitmap does: always
// away from the edges of the disc, its shadow and the cross (where the bitmap's 3 x 3
// neighbourhood is of one kind), and on most of the staircase edges.
void tst_StopIcon::drawingFollowsTheBitmap()
{
    QFETCH(qreal, ratio);
    const QImage stock = bitmap();
    const QImage drawn = drawStopIcon(ratio, kIconSize);
    QCOMPARE(drawn.size(), QSize(qRound(kIconSize * ratio), qRound(kIconSize * ratio)));
    const auto stockKind = [&](int x, int y) {
        return x < 0 || y < 0 || x >= kIconSize || y >= kIconSize ? '.' : kind(stock.pixel(x, y));
    };
    int inside = 0, edges = 0;
    QString map;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const char want = stockKind(x, y);
            const char got = kind(drawn.pixel(int((x + 0.5) * ratio), int((y + 0.5) * ratio)));
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || stockKind(x + dx, y + dy) != want;
            if (want != got)
                ++(edge ? edges : inside);
            map += want == got ? QLatin1Char(want) : edge ? QLatin1Char('?') : QLatin1Char('!');
        }
        map += QLatin1Char('\n');
    }
    const QString shown = QStringLiteral("%1 pixels differ inside, %2 on edges (! and ?):\n%3")
                              .arg(inside).arg(edges).arg(map);
    QVERIFY2(inside == 0 && edges <= 64, qPrintable(shown));
}

QTEST_MAIN(tst_StopIcon)
#include "tst_stopicon.moc"
