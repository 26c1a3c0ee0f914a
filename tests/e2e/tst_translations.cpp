// SPDX-License-Identifier: MIT
// The toolkit's translation for the user's language: the display's own edit menu in French.
#include <QAction>
#include <QMenu>
#include <QtTest>

#include <memory>

#include "platform/translations.h"
#include "ui/AlEdit.h"

class tst_Translations : public QObject {
    Q_OBJECT

private slots:
    void englishNeedsNone();
    void displayMenuInFrench();
};

static QStringList menuTexts()
{
    TAlignEdit display;
    display.setText(QStringLiteral("12"));
    std::unique_ptr<QMenu> menu(display.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    return texts;
}

void tst_Translations::englishNeedsNone()
{
    QVERIFY(!loadToolkitTranslation(QLocale(QLocale::English, QLocale::UnitedStates)));
    QVERIFY(menuTexts().contains(QStringLiteral("&Copy")));
}

// The test runs under LC_ALL=fr_FR.UTF-8, as a French user's session does.
void tst_Translations::displayMenuInFrench()
{
    QCOMPARE(QLocale().language(), QLocale::French);
    QVERIFY(loadToolkitTranslation());
    const QStringList texts = menuTexts();
    QVERIFY2(texts.contains(QStringLiteral("Cop&ier")), qPrintable(texts.join(QLatin1String(", "))));
    QVERIFY2(texts.contains(QStringLiteral("Tout s\u00e9lectionner")), qPrintable(texts.join(QLatin1String(", "))));
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
