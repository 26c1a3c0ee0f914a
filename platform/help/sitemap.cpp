// SPDX-License-Identifier: MIT
// The sitemap parser of the help viewer: one pass over the tags, no deeper than kMaxSitemapDepth.
#include "platform/help/sitemap.h"

#include <optional>

#include <QHash>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

// An entry named by its indices from the top level down.
using EntryPath = std::vector<std::size_t>;

std::vector<SitemapEntry>& listOf(std::vector<SitemapEntry>& top, const std::optional<EntryPath>& parent)
{
    std::vector<SitemapEntry>* list = &top;
    if (parent) {
        for (const std::size_t i : *parent)
            list = &(*list)[i].children;
    }
    return *list;
}

} // namespace

std::vector<SitemapEntry> parseSitemap(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*(ul|object|param)\b([^>]*)>)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral(R"((\w+)\s*=\s*"([^"]*)\")"));

    std::vector<SitemapEntry> top;
    // A <UL> opens the list of children of the entry just before it (of
    // none: the top level); </UL> goes back to the enclosing list. A <UL>
    // that would hold entries deeper than kMaxSitemapDepth, or more open
    // lists than that, is only counted, and what it holds joins the list
    // that is open.
    std::vector<std::optional<EntryPath>> parents;
    std::size_t uncounted = 0;
    std::optional<EntryPath> last;
    bool inEntry = false;
    SitemapEntry entry;
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString element = m.captured(2).toLower();
        QHash<QString, QString> attributes;
        for (auto a = attribute.globalMatch(m.captured(3)); a.hasNext();) {
            const auto am = a.next();
            // Only character references are decoded: a "<" stays a character, so
            // that no value is read as nested markup.
            QString value = am.captured(2);
            value.replace(u'<', QStringLiteral("&lt;"));
            attributes.insert(am.captured(1).toLower(), QTextDocumentFragment::fromHtml(value).toPlainText());
        }
        if (element == u"ul") {
            if (!closing && (parents.size() == kMaxSitemapDepth || (last && last->size() == kMaxSitemapDepth))) {
                ++uncounted;
            } else if (!closing) {
                parents.push_back(last);
            } else if (uncounted > 0) {
                --uncounted;
            } else if (!parents.empty()) {
                last = parents.back();
                parents.pop_back();
            }
        } else if (element == u"object") {
            if (!closing) {
                inEntry = attributes.value(QStringLiteral("type")).compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
                entry = {};
            } else if (inEntry) {
                inEntry = false;
                const std::optional<EntryPath> parent = parents.empty() ? std::nullopt : parents.back();
                std::vector<SitemapEntry>& list = listOf(top, parent);
                list.push_back(std::move(entry));
                entry = {};
                EntryPath path = parent.value_or(EntryPath{});
                path.push_back(list.size() - 1);
                last = std::move(path);
            }
        } else if (inEntry) {
            const QString which = attributes.value(QStringLiteral("name")).toLower();
            if (which == u"name")
                entry.name = attributes.value(QStringLiteral("value"));
            else if (which == u"local")
                entry.local = attributes.value(QStringLiteral("value"));
        }
    }
    return top;
}
