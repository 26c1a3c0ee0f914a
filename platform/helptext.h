// SPDX-License-Identifier: MIT
// The encoding of a help file's pages, style sheets and tables of contents.
#pragma once

#include <QByteArray>
#include <QString>

// Decodes a page, style sheet or table of contents of a help file: UTF-8
// unless a meta charset near its start names Windows-1252 (or ISO-8859-1,
// which browsers read as Windows-1252).
QString decodeHelpText(const QByteArray& bytes);
