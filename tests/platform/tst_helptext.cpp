// SPDX-License-Identifier: MIT
// Tests of help page decoding (UTF-8, or Windows-1252 when a meta charset says so) and of the nesting scan.
#include <QTest>

#include "platform/help/helptext.h"

// Runs decodeHelpText and pageNesting over small hand-written pages. Qt Test calls a _data slot
// first to fill the rows, then the slot of the same name once per row, which fetches its columns
// by name and compares. The nesting figures are peaks, the most elements and the most tables open
// at one time, not totals.
class tst_HelpText : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void nesting_data();
    void nesting();
};

void tst_HelpText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8 without charset") << QByteArray("<p>D\xC3\xA9j\xC3\xA0</p>") << QStringLiteral("<p>Déjà</p>");
    QTest::newRow("Windows-1252 by meta charset")
        << QByteArray("<meta charset=windows-1252><p>\xC9t\xE9 \x80</p>")
        << QStringLiteral("<meta charset=windows-1252><p>Été €</p>");
    // Bytes 0x93 and 0x94 are control codes in true ISO-8859-1 but curly quotes in Windows-1252,
    // so they tell the two readings apart.
    QTest::newRow("ISO-8859-1 read as Windows-1252")
        << QByteArray("<meta content=\"text/html; charset=ISO-8859-1\">\x93x\x94")
        << QStringLiteral("<meta content=\"text/html; charset=ISO-8859-1\">“x”");
    QTest::newRow("UTF-8 by meta charset") << QByteArray("<meta charset=\"utf-8\">\xE2\x82\xAC")
                                           << QStringLiteral("<meta charset=\"utf-8\">€");
}

void tst_HelpText::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeHelpText(bytes), text);
}

void tst_HelpText::nesting_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("tables");

    QTest::newRow("plain page") << QStringLiteral("<html><body><p>a</p></body></html>") << 3 << 0;
    // A new li or p ends the one before it, and </ul> ends the last li: the peak is 2, though
    // seven elements start.
    QTest::newRow("paragraphs and items left open")
        << QStringLiteral("<ul><li>a<li>b<li>c</ul><p>x<p>y<p>z") << 2 << 0;
    QTest::newRow("cells and rows left open")
        << QStringLiteral("<table><tr><td>a<td>b<tr><td>c</table><table><tr><td>d</table>") << 3 << 1;
    QTest::newRow("paragraph left open in a cell") << QStringLiteral("<table><tr><td><p>a</table><p>b") << 4 << 1;
    QTest::newRow("tables in tables")
        << QStringLiteral("<table><tr><td>").repeated(3) + QStringLiteral("</td></tr></table>").repeated(3) << 9 << 3;
    QTest::newRow("elements that hold nothing") << QStringLiteral("<p>a<br>b<hr><meta x>c") << 1 << 0;
    QTest::newRow("end tags in an attribute close nothing")
        << QStringLiteral("<div><div><a title=\"</div></div>\">x</a>") << 3 << 0;
    QTest::newRow("start tag in an attribute counts") << QStringLiteral("<a title='<table>'>x</a>") << 2 << 1;
    QTest::newRow("end tag in a comment closes nothing")
        << QStringLiteral("<div><div><!-- </div></div> --></div></div><div>") << 2 << 0;
    QTest::newRow("stray end tags") << QStringLiteral("</div></div><div>x</div>") << 1 << 0;
    // </b> meets an open i and closes nothing, then </i> closes the i. The first b stays open
    // under the second pair, hence 3.
    QTest::newRow("crossed end tags keep the outer one open")
        << QStringLiteral("<b><i>x</b></i><b><i>y</b></i>") << 3 << 0;
    QTest::newRow("case and spaces") << QStringLiteral("<DIV>< div>x</ DIV></div><div>") << 2 << 0;
    // If "< 2" began a tag, the first apostrophe would open a quoted value running to the one in
    // "l'écran". The first </p> would be lost and the div would count as 2.
    QTest::newRow("a lone less-than sign, then apostrophes")
        << QStringLiteral("<p>a < 2 l'aide</p><p>b</p><p>l'écran</p><div>") << 1 << 0;
    // An inner li must not end the li around its own list, so all 300 pairs stay open.
    QTest::newRow("lists in lists") << QStringLiteral("<ul><li>").repeated(300) << 600 << 0;
}

void tst_HelpText::nesting()
{
    QFETCH(QString, html);
    QFETCH(int, elements);
    QFETCH(int, tables);
    const PageNesting nesting = pageNesting(html);
    QCOMPARE(nesting.elements, elements);
    QCOMPARE(nesting.tables, tables);
}

QTEST_MAIN(tst_HelpText)
#include "tst_helptext.moc"
