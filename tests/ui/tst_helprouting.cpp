// SPDX-License-Identifier: MIT
// Tests of F1 routing: the context going outward from the focused control, handed to a plain callback.
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "ui/helprouting.h"

// Checks which help context F1 asks for and that a HelpRouter passes it on only while it lives.
// The lookups for widgets and menus are called directly, with contexts set as the
// kHelpContextProperty of each object; the last test sends real key events to an active window and
// records what the callback receives.
class tst_HelpRouting : public QObject {
    Q_OBJECT

private slots:
    void contextOfWidget_data();
    void contextOfWidget();
    void contextOfMenu();
    void f1HandsTheContextToTheCallback();
};

void tst_HelpRouting::contextOfWidget_data()
{
    QTest::addColumn<int>("windowContext");
    QTest::addColumn<int>("panelContext");
    QTest::addColumn<int>("editContext");
    QTest::addColumn<int>("expected");
    // Columns run from the outermost widget to the innermost, and 0 stands for no context: with
    // 1000, 0, 0 the search from the edit passes the panel and ends at the window.
    QTest::newRow("the window's, through controls without one") << 1000 << 0 << 0 << 1000;
    QTest::newRow("the nearest control's") << 1000 << 7 << 0 << 7;
    QTest::newRow("the control's own") << 1000 << 7 << 3 << 3;
    QTest::newRow("none anywhere") << 0 << 0 << 0 << 0;
}

void tst_HelpRouting::contextOfWidget()
{
    QFETCH(int, windowContext);
    QFETCH(int, panelContext);
    QFETCH(int, editContext);
    QFETCH(int, expected);
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* edit = new QLineEdit(panel);
    window.setProperty(kHelpContextProperty, windowContext);
    panel->setProperty(kHelpContextProperty, panelContext);
    edit->setProperty(kHelpContextProperty, editContext);
    QCOMPARE(HelpRouter::contextOfWidget(edit), expected);
}

void tst_HelpRouting::contextOfMenu()
{
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("Copier"));
    menu.setActiveAction(item);
    item->setProperty(kHelpContextProperty, 12);
    menu.setProperty(kHelpContextProperty, 34);
    QCOMPARE(HelpRouter::contextOfMenu(&menu), 12);
    // With 0 on the active item, the lookup falls back to the menu's own 34.
    item->setProperty(kHelpContextProperty, 0);
    QCOMPARE(HelpRouter::contextOfMenu(&menu), 34);
}

void tst_HelpRouting::f1HandsTheContextToTheCallback()
{
    QWidget window;
    window.setProperty(kHelpContextProperty, 1000);
    auto* edit = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();

    QList<int> asked;
    {
        HelpRouter router([&](int context) { asked.append(context); });
        // Sent to the window, the key goes to the focused edit, which has no context, so the
        // window's 1000 is asked for.
        QTest::keyClick(window.windowHandle(), Qt::Key_F1);
        QCOMPARE(asked, QList<int>{1000});

        // A window that offers no help asks nothing.
        window.setProperty(kHelpContextProperty, 0);
        QVERIFY(!router.requestHelp());
        QCOMPARE(asked, QList<int>{1000});
        // Put back so that the silence after the block can only come from the router's
        // destruction, not from a missing context.
        window.setProperty(kHelpContextProperty, 1000);
    }
    // Gone with its router: F1 reaches the window as any key does.
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    QCOMPARE(asked, QList<int>{1000});
}

QTEST_MAIN(tst_HelpRouting)
#include "tst_helprouting.moc"
