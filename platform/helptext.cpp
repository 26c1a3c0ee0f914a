// SPDX-License-Identifier: MIT
// Help page decoding: the meta charset near the start chooses between UTF-8 and Windows-1252.
#include "platform/helptext.h"

#include <QRegularExpression>

#include "platform/cp1252.h"

// Decodes the bytes of help text and, separately, measures how deeply decoded HTML nests. The
// measuring walks the text once with a four-state tokenizer that hands tag names to a NestingScan,
// whose stack of open names yields the greatest depths. Names are lower-cased on the way, so the
// scan's comparisons are exact.
QString decodeHelpText(const QByteArray& bytes)
{
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // ISO-8859-1 gives one character per byte and cannot fail, so an ASCII declaration is found
    // before the encoding is known. Without a match the name is empty and UTF-8 applies.
    const QString head = QString::fromLatin1(bytes.left(1024));
    const QString name = charset.match(head).captured(1).toLower();
    if (name == u"windows-1252" || name == u"cp1252" || name == u"iso-8859-1" || name == u"latin1")
        return fromCp1252(bytes.toStdString());
    return QString::fromUtf8(bytes);
}
