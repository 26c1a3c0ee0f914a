// SPDX-License-Identifier: MIT
// The text of a help file: the encoding of its pages, style sheets and tables of contents, and how deeply a page nests.
#pragma once

#include <QByteArray>
#include <QString>

// Decodes a page, style sheet or table of contents of a help file: UTF-8
// unless a meta charset near its start names Windows-1252 (or ISO-8859-1,
// which browsers read as Windows-1252).
QString decodeHelpText(const QByteArray& bytes);

// How deeply a page nests its elements, as far as the toolkit's HTML reader
// can nest them: its parsing slows with the square of the depth and its
// layout of nested tables with a power of their depth. The figures are upper
// bounds: every start tag counts, even one inside an attribute or a comment;
// an end tag closes the element on top (past up to four whose end tag may be
// left out); br, hr and meta hold nothing, and p, li, dd, dt and the parts of
// a table close those of their kind just before them (a row its cells).
// startTags counts every start tag, at any depth.
struct PageNesting {
    int elements = 0;
    int tables = 0;
    int startTags = 0;
};
PageNesting pageNesting(const QString& html);

// The deepest page the help viewer shows. The reader takes some 30 ms for
// 1024 nested elements (it nests even pictures), the layout as long for 10
// nested tables, and about a second for 16.
inline constexpr int kMaxPageNesting = 1024;
inline constexpr int kMaxTableNesting = 10;

// The largest page the help viewer shows, in bytes of the file and in start
// tags: the slowest shapes measured at these bounds (bench/bench_helppage.cpp,
// on a desktop of 2020) lay out in at most 0.16 s: 250 KB of one paragraph,
// or of one word in a narrow table cell. The layout of a list slows with the
// square of its items (11 000 took 3.3 s), tables cost some 50 µs a cell; the
// help's own pages are below 8 KB and 300 tags.
inline constexpr qsizetype kMaxPageBytes = 256 << 10;
inline constexpr int kMaxPageStartTags = 2000;
