// SPDX-License-Identifier: MIT
// The text of a help file: its pages' encoding and its table of contents.
#pragma once

#include <vector>

#include <QByteArray>
#include <QString>

// One entry of a table of contents: the title shown, the page it leads to
// (an internal path or a relative link as the file gives it; empty for a
// heading without a page) and the entries nested under it.
struct SitemapEntry {
    QString name;
    QString local;
    std::vector<SitemapEntry> children;

    bool operator==(const SitemapEntry&) const = default;
};

// Decodes a page, style sheet or table of contents of a help file: UTF-8
// unless a meta charset near its start names Windows-1252 (or ISO-8859-1,
// which browsers read as Windows-1252).
QString decodeHelpText(const QByteArray& bytes);

// Parses a sitemap (.hhc): nested <UL> lists of <OBJECT type="text/sitemap">
// whose <param>s give an entry's "Name" and its "Local" page. Tags and
// attribute names are matched without regard to case, character references
// in values are decoded, other objects are skipped, and unbalanced lists
// never lose an entry: a stray </UL> is ignored, an unclosed <UL> ends with
// the text.
std::vector<SitemapEntry> parseSitemap(const QString& text);
