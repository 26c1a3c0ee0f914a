// SPDX-License-Identifier: MIT
// Tests of F1 routing: the context going outward from the focused control, handed to a plain callback.
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "ui/helprouting.h"

// Checks how a help context is found from properties set on widgets, menus and menu items, where 0
// counts as none and the search moves outward. The first tests call the lookup directly on small
// trees that are never shown. The last one needs a shown, active window, because it sends a real
// F1 key and watches which contexts reach the callback while the router lives and after it is
// gone.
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
    QTest::addColumn<HelpContext>("windowContext");
    QTest::addColumn<HelpContext>("panelContext");
    QTest::addColumn<HelpContext>("editContext");
    QTest::addColumn<HelpContext>("expected");
    // The u suffixes are needed: QtTest requires each value to have exactly the type of its
    // column.
    QTest::newRow("the window's, through controls without one") << 1000u << 0u << 0u << 1000u;
    QTest::newRow("the nearest control's") << 1000u << 7u << 0u << 7u;
    QTest::newRow("the control's own") << 1000u << 7u << 3u << 3u;
    QTest::newRow("none anywhere") << 0u << 0u << 0u << 0u;
    QTest::newRow("the largest number") << 0xFFFFFFFFu << 0u << 0u << 0xFFFFFFFFu;
}

void tst_HelpRouting::contextOfWidget()
{
    QFETCH(HelpContext, windowContext);
    QFETCH(HelpContext, panelContext);
    QFETCH(HelpContext, editContext);
    QFETCH(HelpContext, expected);
    QWidget window;
    // The parents form the path searched: edit, panel, window. With 0, 7 and 1000 on them, the
    // edit is passed over and the panel's 7 is found before the window's 1000.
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
    // The item has to be the active one for its context to count: its 12 comes before the menu's
    // 34, and once it is 0 the menu's is used.
    menu.setActiveAction(item);
    item->setProperty(kHelpContextProperty, HelpContext(12));
    // A plain int, as a form's stored property gives it, is a context too.
    menu.setProperty(kHelpContextProperty, 34);
    QCOMPARE(HelpRouter::contextOfMenu(&menu), 12u);
    item->setProperty(kHelpContextProperty, HelpContext(0));
    QCOMPARE(HelpRouter::contextOfMenu(&menu), 34u);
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

    // Outlives the router, whose callback holds it by reference.
    QList<HelpContext> asked;
    {
        HelpRouter router([&](HelpContext context) { asked.append(context); });
        // Sent to the window rather than to the edit, so that Qt passes it to the focused control
        // as it does a typed key. The edit has no context, so the window's 1000 is reported.
        QTest::keyClick(window.windowHandle(), Qt::Key_F1);
        QCOMPARE(asked, QList<HelpContext>{1000});

        // A window that offers no help asks nothing.
        window.setProperty(kHelpContextProperty, 0);
        QVERIFY(!router.requestHelp());
        QCOMPARE(asked, QList<HelpContext>{1000});
        // Put back so that the last F1 has a context to report; with 0 left here, the final check
        // would pass even if the router still listened.
        window.setProperty(kHelpContextProperty, 1000);
    }
    // Gone with its router: F1 reaches the window as any key does.
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    QCOMPARE(asked, QList<HelpContext>{1000});
}

QTEST_MAIN(tst_HelpRouting)
#include "tst_helprouting.moc"
