// SPDX-License-Identifier: MIT
// The toolkit's French texts and a left-to-right layout under any locale: run under an Arabic
// locale, with and without the toolkit's translations folder, after a right-to-left start.
#include <QAction>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>
#include <QtTest>

#include <memory>

#include "platform/translations.h"
#include "ui/AlignEdit.h"

// Runs loadToolkitTranslation from six starting points, a real or nonexistent folder crossed with
// three earlier states, and expects French menu texts and a left-to-right layout from each. The
// process must start under an Arabic locale, which initTestCase checks before any row runs. Each
// row sets up its earlier state, makes the call, then reads the application's direction and a
// TAlignEdit's context menu. Translators and direction belong to the whole application, so cleanup
// resets both between rows.
class tst_Translations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void frenchAndLeftToRight_data();
    void frenchAndLeftToRight();
    void cleanup();
};

namespace {

// Cuts each text at the first tab, dropping a shortcut after it: "Cop&ier\tCtrl+C" gives
// "Cop&ier". The mnemonic ampersand stays, so expected texts must include it.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    return texts;
}

enum class Before { Nothing, Reverse, ArabicTranslation };

} // namespace

Q_DECLARE_METATYPE(Before)

void tst_Translations::initTestCase()
{
    QCOMPARE(QLocale().language(), QLocale::Arabic);
    QCOMPARE(QLocale().textDirection(), Qt::RightToLeft);
}

void tst_Translations::frenchAndLeftToRight_data()
{
    const QString toolkit = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The Arabic file is needed by the "no folder" rows too, since they load it from the toolkit's
    // own folder.
    QVERIFY(QFile::exists(toolkit + QStringLiteral("/qtbase_fr.qm")));
    QVERIFY(QFile::exists(toolkit + QStringLiteral("/qtbase_ar.qm")));
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("toolkit's folder") << toolkit << Before::Nothing << true;
    QTest::newRow("toolkit's folder, after -reverse") << toolkit << Before::Reverse << true;
    QTest::newRow("toolkit's folder, after its Arabic texts") << toolkit << Before::ArabicTranslation << true;
    QTest::newRow("no folder") << QStringLiteral("/nonexistent") << Before::Nothing << false;
    QTest::newRow("no folder, after -reverse") << QStringLiteral("/nonexistent") << Before::Reverse << false;
    QTest::newRow("no folder, after its Arabic texts")
        << QStringLiteral("/nonexistent") << Before::ArabicTranslation << false;
}

void tst_Translations::frenchAndLeftToRight()
{
    QFETCH(QString, folder);
    QFETCH(Before, before);
    QFETCH(bool, loaded);
    if (before == Before::Reverse)
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    if (before == Before::ArabicTranslation) {
        auto* arabic = new QTranslator(qApp);
        QVERIFY(arabic->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(arabic);
        // Auto makes Qt work out the direction again from the installed translator; the next check
        // proves the row really starts right-to-left.
        QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    }

    // A false result does not end the row: the French texts are expected without the folder as
    // well.
    QCOMPARE(loadToolkitTranslation(folder), loaded);

    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    TAlignEdit display;
    display.setText(QStringLiteral("12"));
    QCOMPARE(display.layoutDirection(), Qt::LeftToRight);
    // The caller owns the menu. Declared after display, it is destroyed first.
    const std::unique_ptr<QMenu> menu(display.createStandardContextMenu());
    QCOMPARE(menu->layoutDirection(), Qt::LeftToRight);
    const QStringList texts = menuTexts(*menu);
    QVERIFY2(texts.contains(QStringLiteral("Cop&ier")), qPrintable(texts.join(QLatin1String(", "))));
    QVERIFY2(texts.contains(QStringLiteral("Tout s\u00e9lectionner")), qPrintable(texts.join(QLatin1String(", "))));
}

// Each row starts as the program does, with no translation and the toolkit's own direction.
void tst_Translations::cleanup()
{
    // Finds only translators parented to the application, as the Arabic one is. The returned list
    // is separate, so deleting children does not disturb the loop.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // Comes after the removal, so no leftover translator influences the direction.
    QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
