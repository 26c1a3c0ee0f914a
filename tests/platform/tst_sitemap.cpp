// SPDX-License-Identifier: MIT
// Tests of the table of contents parser (.hhc).
#include <QStringList>
#include <QTest>

#include <algorithm>

#include "platform/help/sitemap.h"

// Feeds small .hhc texts to parseSitemap and checks the tree of entries it returns. The parse rows
// compare whole trees by flattening both sides to indented text, while the deepNesting rows
// generate thousands of nested lists and check only depth, reading order and where the last entry
// lands. The metatype declaration lets a vector of entries travel through a test column as a
// QVariant.
Q_DECLARE_METATYPE(std::vector<SitemapEntry>)

namespace {

// The LI is left unclosed and no list is opened, so callers add the UL tags. The values go in
// unescaped: a row that wants a character reference writes it itself, and a bare "<" reaches the
// parser as it is.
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
    // Name, target and level all end up in one string, so a child attached to the wrong parent
    // shows as a changed indent. It needs no equality operator on SitemapEntry.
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
    void deepNesting_data();
    void deepNesting();
};

void tst_Sitemap::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<SitemapEntry>>("entries");

    QTest::newRow("one entry") << QStringLiteral("<UL>") + entry("Accueil", "index.htm") + QStringLiteral("</UL>")
                               << std::vector{leaf("Accueil", "index.htm")};
    // The inner list follows a finished object, so its entries become children of "Calc". After
    // its </UL>, "Fin" is back beside "Calc".
    QTest::newRow("nested list under the entry before it")
        << QStringLiteral("<UL>") + entry("Calc", "index.htm") + QStringLiteral("<UL>") + entry("Touches", "t.htm") +
               entry("Clavier", "c.htm") + QStringLiteral("</UL>") + entry("Fin", "f.htm") + QStringLiteral("</UL>")
        << std::vector{SitemapEntry{QStringLiteral("Calc"), QStringLiteral("index.htm"),
                                    {leaf("Touches", "t.htm"), leaf("Clavier", "c.htm")}},
                       leaf("Fin", "f.htm")};
    QTest::newRow("heading without a page")
        << QStringLiteral("<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Titre\"></object></ul>")
        << std::vector{leaf("Titre", "")};
    // The value may come before the name it belongs to, so a param can be judged only once its
    // whole tag is read. Case is ignored in the type and name values too, not just in the tags.
    QTest::newRow("lower-case tags, parameters in any order")
        << QStringLiteral("<ul><li><object TYPE=\"TEXT/SITEMAP\"><param value=\"a.htm\" name=\"local\">"
                          "<param value=\"A\" name=\"name\"></object></ul>")
        << std::vector{leaf("A", "a.htm")};
    QTest::newRow("character references in values")
        << QStringLiteral("<UL>") + entry("Copier &amp; coller &eacute;t&#233;", "c&amp;c.htm") + QStringLiteral("</UL>")
        << std::vector{leaf("Copier & coller été", "c&c.htm")};
    QTest::newRow("a less-than sign in a value stays a character")
        << QStringLiteral("<UL>") + entry("x <y", "a.htm") + QStringLiteral("</UL>")
        << std::vector{leaf("x <y", "a.htm")};
    QTest::newRow("other objects skipped")
        << QStringLiteral("<OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"X\"></OBJECT><UL>") +
               entry("A", "a.htm") + QStringLiteral("</UL>")
        << std::vector{leaf("A", "a.htm")};
    // Surplus </UL> tags leave the parser at the top level, and "B", outside any list, is still
    // kept there.
    QTest::newRow("stray closing list ignored")
        << QStringLiteral("</UL></UL><UL>") + entry("A", "a.htm") + QStringLiteral("</UL></UL>") + entry("B", "b.htm")
        << std::vector{leaf("A", "a.htm"), leaf("B", "b.htm")};
    QTest::newRow("unclosed lists keep their entries")
        << QStringLiteral("<UL>") + entry("A", "a.htm") + QStringLiteral("<UL>") + entry("B", "b.htm")
        << std::vector{SitemapEntry{QStringLiteral("A"), QStringLiteral("a.htm"), {leaf("B", "b.htm")}}};
    // An entry comes into being at </OBJECT>, not at its Name parameter.
    QTest::newRow("unclosed object gives nothing")
        << QStringLiteral("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">")
        << std::vector<SitemapEntry>{};
    QTest::newRow("empty text") << QString() << std::vector<SitemapEntry>{};
}

void tst_Sitemap::parse()
{
    QFETCH(QString, text);
    QFETCH(std::vector<SitemapEntry>, entries);
    QCOMPARE(outline(parseSitemap(text)), outline(entries));
}

// n lists nested in each other, each opened after entry "1", "2"..., then
// closed times </UL> before entry "Fin".
QString nested(int n, int closed)
{
    // "Fin" sits at level n + 1 - closed before any depth limit: nested(3, 1) opens three lists,
    // closes one and puts "Fin" at level 3, beside "3".
    QString text;
    for (int i = 1; i <= n; ++i)
        text += entry(QByteArray::number(i).constData(), "p.htm") + QStringLiteral("<UL>");
    return text + QStringLiteral("</UL>").repeated(closed) + entry("Fin", "f.htm");
}

// The depth of the tree, and its names in reading order.
int depthOf(const std::vector<SitemapEntry>& entries, QStringList& names)
{
    int depth = 0;
    for (const SitemapEntry& e : entries) {
        // The name goes in before those of the children, which gives reading order. The list is
        // only appended to, so the caller passes an empty one.
        names << e.name;
        depth = std::max(depth, 1 + depthOf(e.children, names));
    }
    return depth;
}

void tst_Sitemap::deepNesting_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("finDepth"); // the level "Fin" lands on, 1 for the top

    const int kept = int(kMaxSitemapDepth);
    // With kept - 1 lists open, "Fin" reaches level kept exactly, without meeting the limit. The
    // next row opens one list more, and "Fin" must stay at that same level.
    QTest::newRow("last entry as deep as kept") << kept - 1 << 0 << kept << kept;
    QTest::newRow("one level more") << kept << 0 << kept << kept;
    QTest::newRow("20000 levels, left open") << 20000 << 0 << kept << kept;
    QTest::newRow("20000 levels, all closed") << 20000 << 20000 << kept << 1;
    // Of the 20000 lists, the first kept - 1 hold entries of their own.
    QTest::newRow("20000 levels, closed but the kept ones") << 20000 << 20000 - (kept - 1) << kept << kept;
    // Closing all lists but one must bring "Fin" to level 2. A parser that dropped the lists
    // beyond the limit without counting them would use up its real levels too early and put "Fin"
    // at the top.
    QTest::newRow("20000 levels, closed to two") << 20000 << 20000 - 1 << kept << 2;
}

// However deep the lists, the tree stops at kMaxSitemapDepth, keeps every
// entry in reading order, and the closing lists find their way back out.
void tst_Sitemap::deepNesting()
{
    QFETCH(int, levels);
    QFETCH(int, closed);
    QFETCH(int, depth);
    QFETCH(int, finDepth);
    const std::vector<SitemapEntry> tree = parseSitemap(nested(levels, closed));
    QStringList names;
    // This call also fills names, so it has to come before the checks on them.
    QCOMPARE(depthOf(tree, names), depth);
    QCOMPARE(names.size(), levels + 1);
    QCOMPARE(names.first(), QStringLiteral("1"));
    // Entries too deep for the limit must be neither lost nor reordered: entry number levels still
    // comes just before "Fin".
    QCOMPARE(names.at(levels - 1), QString::number(levels));
    QCOMPARE(names.last(), QStringLiteral("Fin"));
    int finAt = 1;
    // The last entry in reading order is found by following the last child at each level. The
    // check above that this is "Fin" ends the test on failure, so the walk cannot run into an
    // empty list and call back() on it.
    for (const std::vector<SitemapEntry>* list = &tree; list->back().name != u"Fin"; list = &list->back().children)
        ++finAt;
    QCOMPARE(finAt, finDepth);
}

QTEST_MAIN(tst_Sitemap)
#include "tst_sitemap.moc"
