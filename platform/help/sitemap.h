// SPDX-License-Identifier: MIT
// The table of contents of a help file (.hhc), read into a tree.
#pragma once

#include <cstddef>
#include <vector>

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

// The deepest nesting a table of contents keeps.
inline constexpr std::size_t kMaxSitemapDepth = 32;

// Parses a sitemap (.hhc): nested <UL> lists of <OBJECT type="text/sitemap">
// whose <param>s give an entry's "Name" and its "Local" page. Tags and
// attribute names are matched without regard to case, character references
// in values are decoded, other objects are skipped, and unbalanced lists
// never lose an entry: a stray </UL> is ignored, an unclosed <UL> ends with
// the text, and lists nested deeper than kMaxSitemapDepth add their entries
// to the deepest list kept, so that no reader of the tree goes deeper.
std::vector<SitemapEntry> parseSitemap(const QString& text);
