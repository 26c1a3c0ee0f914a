// SPDX-License-Identifier: MIT
// The help viewer under a Wayland compositor (weston, through tests/e2e/on_weston.sh), which places windows itself.
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <memory>

#include "platform/help/helpviewer.h"

namespace {

const std::string kHelpFile = VELMO_HELP_FILE;

// The viewer's natural size, as it opens on X11 where there is room.
constexpr QSize kNatural(900, 620);

} // namespace

class tst_HelpViewerWayland : public QObject {
    Q_OBJECT

private slots:
    void naturalSize_data();
    void naturalSize();
};

void tst_HelpViewerWayland::naturalSize_data()
{
    QTest::addColumn<bool>("owned");
    QTest::newRow("by F1, without owner") << false;
    QTest::newRow("by the button, owned") << true;
}

// The program cannot know where the calculator stands: the viewer is not
// fitted beside it (at the least readable size), it opens at its own.
void tst_HelpViewerWayland::naturalSize()
{
    QFETCH(bool, owned);
    QVERIFY(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    // The calculator's size on a screen of 1024 × 768: where the program takes
    // it to stand, no side of it has room for the viewer.
    auto calculator = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    calculator->resize(648, 400);
    calculator->show();
    QVERIFY(QTest::qWaitForWindowExposed(calculator.get()));
    QWidget* viewer = HtmlHelpA(owned ? calculator.get() : nullptr, kHelpFile, HH_HELP_CONTEXT, kMainHelpContext, nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const bool natural = QTest::qWaitFor([viewer] { return viewer->size() == kNatural; });
    // A screenshot for the eye, where asked for (the compositor must run with --debug).
    const QString shots = qEnvironmentVariable("VELMO_SHOTS");
    if (!shots.isEmpty() && !owned) {
        QTest::qWait(500); // the compositor's next frame; only the picture depends on it
        QProcess shooter;
        shooter.setWorkingDirectory(shots);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        QVERIFY(shooter.waitForFinished(10000));
    }
    QVERIFY2(natural, qPrintable(QStringLiteral("awaited %1 × %2, the viewer is %3 × %4").arg(kNatural.width()).arg(kNatural.height()).arg(viewer->width()).arg(viewer->height())));
    delete viewer;
}

QTEST_MAIN(tst_HelpViewerWayland)
#include "tst_helpviewer_wayland.moc"
