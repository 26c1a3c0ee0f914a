// SPDX-License-Identifier: MIT
// Tests of the help file's text: page decoding and the table of contents (.hhc).
#include <QTest>

#include "platform/sitemap.h"

// Feeds small hand-written help texts to parseSitemap and decodeHelpText and compares the results
// with expected values. Qt Test runs parse and decode once for each row that their _data slots
// add. Parsed trees are not compared directly: outline turns both the result and the expected tree
// into indented text first. The metatype declaration lets a vector of entries serve as a column of
// test data.
Q_DECLARE_METATYPE(std::vector<SitemapEntry>)

namespace {

// Both values go in unescaped, so a row can pass character references such as "&amp;". The
// two-argument arg fills %1 and %2 in one pass.
QString entry(const char* name, const char* local)
{
    return QStringLiteral("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"%1\">"
                          "<param name=\"Local\" value=\"%2\"></OBJECT>")
        .arg(QString::fromUtf8(name), QString::fromUtf8(local));
}

SitemapEntry leaf(const char* name, const char* local)
{
    return {QString::fromUtf8(name), QString::fromUtf8(local), {}};
}

// One line per entry, indented by depth: "name -> local".
QString outline(const std::vector<SitemapEntry>& entries, int depth = 0)
{
    // Calc with the child Touches gives "Calc -> index.htm", then "Touches -> t.htm" indented by
    // two spaces, so a wrong depth shows in the text. An empty list gives an empty string.
    QString text;
    for (const SitemapEntry& e : entries)
        text += QString(depth * 2, u' ') + e.name + QStringLiteral(" -> ") + e.local + u'\n' +
                outline(e.children, depth + 1);
    return text;
}

} // namespace

class tst_Sitemap : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void decode_data();
    void decode();
};

void tst_Sitemap::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<SitemapEntry>>("entries");

    QTest::newRow("one entry") << QStringLiteral("<UL>") + entry("Accueil", "index.htm") + QStringLiteral("</UL>")
                               << std::vector{leaf("Accueil", "index.htm")};
    // The inner list opens after Calc, so its two entries become Calc's children; its end brings
    // Fin back to the top level.
    QTest::newRow("nested list under the entry before it")
        << QStringLiteral("<UL>") + entry("Calc", "index.htm") + QStringLiteral("<UL>") + entry("Touches", "t.htm") +
               entry("Clavier", "c.htm") + QStringLiteral("</UL>") + entry("Fin", "f.htm") + QStringLiteral("</UL>")
        << std::vector{SitemapEntry{QStringLiteral("Calc"), QStringLiteral("index.htm"),
                                    {leaf("Touches", "t.htm"), leaf("Clavier", "c.htm")}},
                       leaf("Fin", "f.htm")};
    QTest::newRow("heading without a page")
        << QStringLiteral("<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Titre\"></object></ul>")
        << std::vector{leaf("Titre", "")};
    QTest::newRow("lower-case tags, parameters in any order")
        << QStringLiteral("<ul><li><object TYPE=\"TEXT/SITEMAP\"><param value=\"a.htm\" name=\"local\">"
                          "<param value=\"A\" name=\"name\"></object></ul>")
        << std::vector{leaf("A", "a.htm")};
    // The named and the decimal reference both give é, and the Local value is decoded as well as
    // the Name.
    QTest::newRow("character references in values")
        << QStringLiteral("<UL>") + entry("Copier &amp; coller &eacute;t&#233;", "c&amp;c.htm") + QStringLiteral("</UL>")
        << std::vector{leaf("Copier & coller été", "c&c.htm")};
    QTest::newRow("other objects skipped")
        << QStringLiteral("<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"X\"></OBJECT><UL>") +
               entry("A", "a.htm") + QStringLiteral("</UL>")
        << std::vector{leaf("A", "a.htm")};
    // B stands outside any list and is still kept, at the top level.
    QTest::newRow("stray closing list ignored")
        << QStringLiteral("</UL></UL><UL>") + entry("A", "a.htm") + QStringLiteral("</UL></UL>") + entry("B", "b.htm")
        << std::vector{leaf("A", "a.htm"), leaf("B", "b.htm")};
    QTest::newRow("unclosed lists keep their entries")
        << QStringLiteral("<UL>") + entry("A", "a.htm") + QStringLiteral("<UL>") + entry("B", "b.htm")
        << std::vector{SitemapEntry{QStringLiteral("A"), QStringLiteral("a.htm"), {leaf("B", "b.htm")}}};
    // The entry counts only once its OBJECT is closed.
    QTest::newRow("unclosed object gives nothing")
        << QStringLiteral("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">")
        << std::vector<SitemapEntry>{};
    QTest::newRow("empty text") << QString() << std::vector<SitemapEntry>{};
}

void tst_Sitemap::parse()
{
    QFETCH(QString, text);
    QFETCH(std::vector<SitemapEntry>, entries);
    // Comparing outlines makes a failure print readable text.
    QCOMPARE(outline(parseSitemap(text)), outline(entries));
}

void tst_Sitemap::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A hex escape takes every hex digit after it, so the letter following one here must not be a
    // to f.
    QTest::newRow("UTF-8 without charset") << QByteArray("<p>D\xC3\xA9j\xC3\xA0</p>") << QStringLiteral("<p>Déjà</p>");
    QTest::newRow("Windows-1252 by meta charset")
        << QByteArray("<meta charset=windows-1252><p>\xC9t\xE9 \x80</p>")
        << QStringLiteral("<meta charset=windows-1252><p>Été €</p>");
    // Bytes 0x93 and 0x94 are control codes in ISO-8859-1 but curly quotes in Windows-1252.
    QTest::newRow("ISO-8859-1 read as Windows-1252")
        << QByteArray("<meta content=\"text/html; charset=ISO-8859-1\">\x93x\x94")
        << QStringLiteral("<meta content=\"text/html; charset=ISO-8859-1\">“x”");
    QTest::newRow("UTF-8 by meta charset") << QByteArray("<meta charset=\"utf-8\">\xE2\x82\xAC")
                                           << QStringLiteral("<meta charset=\"utf-8\">€");
}

void tst_Sitemap::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // The meta tag stays in the decoded text.
    QCOMPARE(decodeHelpText(bytes), text);
}

QTEST_MAIN(tst_Sitemap)
#include "tst_sitemap.moc"
