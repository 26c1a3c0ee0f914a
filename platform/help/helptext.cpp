// SPDX-License-Identifier: MIT
// Help page decoding (the meta charset chooses between UTF-8 and Windows-1252) and the nesting scan of a page.
#include "platform/help/helptext.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/cp1252.h"

// The charset name is matched by its lower-case spelling. A page with no charset, or with a name
// not listed here, is read as UTF-8.
QString decodeHelpText(const QByteArray& bytes)
{
    static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 gives every byte a character, so the search works before the real encoding is known.
    const QString head = QString::fromLatin1(bytes.left(1024));
    const QString name = charset.match(head).captured(1).toLower();
    if (name == u"windows-1252" || name == u"cp1252" || name == u"iso-8859-1" || name == u"latin1")
        return fromCp1252(bytes.toStdString());
    return QString::fromUtf8(bytes);
}

namespace {

// ASCII letters only, unlike QChar::isLetter: an accented letter after "<" starts no tag.
bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9');
}

bool isOneOf(QStringView name, std::initializer_list<QStringView> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// These never go on the stack, so they add no depth, though pageNesting still counts their start
// tags.
bool holdsNothing(QStringView name)
{
    return isOneOf(name, {u"br", u"hr", u"meta"});
}

// Elements whose end tag may be left out.
bool endsItself(QStringView name)
{
    return isOneOf(name, {u"p", u"li", u"dd", u"dt", u"td", u"th", u"tr", u"thead", u"tbody", u"tfoot"});
}

// Whether the start of next closes open, an element just before it whose end tag was left out.
bool closes(QStringView next, QStringView open)
{
    if (next == u"p" || next == u"li")
        return open == next;
    if (next == u"dd" || next == u"dt")
        return isOneOf(open, {u"dd", u"dt"});
    if (next == u"td" || next == u"th")
        return isOneOf(open, {u"td", u"th"});
    if (next == u"tr")
        return isOneOf(open, {u"td", u"th", u"tr"});
    // What endsItself lists, less the four names excluded here: the cells, rows and sections of a
    // table. A name added to endsItself is closed here too unless it is excluded as well.
    if (isOneOf(next, {u"thead", u"tbody", u"tfoot"}))
        return endsItself(open) && open != u"p" && open != u"li" && open != u"dd" && open != u"dt";
    return false;
}

// The lower-case tag name at from (after spaces), or empty; end is set past it.
QString tagName(const QString& html, qsizetype from, qsizetype& end)
{
    while (from < html.size() && html[from].isSpace())
        ++from;
    end = from;
    if (end >= html.size() || !isLetter(html[end]))
        return {};
    while (end < html.size() && isNameChar(html[end]))
        ++end;
    return html.mid(from, end - from).toLower();
}

// Keeps the stack of open elements and the greatest depths seen. Where the markup is in doubt an
// element stays open, so the figures err upwards.
class NestingScan {
public:
    void open(const QString& name, bool inText)
    {
        if (holdsNothing(name))
            return;
        // For "<tr><td>a<tr>" the new row closes the cell, then the old row. A start tag met
        // inside a tag, quoted value or comment closes nothing, as it may not be a real element.
        while (inText && !m_open.empty() && closes(name, m_open.back()))
            close();
        m_open.push_back(name);
        m_tables += name == u"table";
        m_most.elements = std::max(m_most.elements, int(m_open.size()));
        m_most.tables = std::max(m_most.tables, m_tables);
    }

    void end(const QString& name)
    {
        constexpr std::size_t kOmittedEnds = 4;
        // Looks at five elements at most. With ul, li and p open, "</ul>" passes p and li, matches
        // at k = 2 and closes all three; an open b on top would stop the search and leave the
        // stack as it is.
        for (std::size_t k = 0; k <= kOmittedEnds && k < m_open.size(); ++k) {
            const QString& candidate = m_open[m_open.size() - 1 - k];
            if (candidate == name) {
                for (std::size_t i = 0; i <= k; ++i)
                    close();
                return;
            }
            if (!endsItself(candidate))
                return;
        }
    }

    PageNesting most() const { return m_most; }

private:
    // Needs a non-empty stack, and must read the name before it is popped.
    void close()
    {
        m_tables -= m_open.back() == u"table";
        m_open.pop_back();
    }

    std::vector<QString> m_open;
    int m_tables = 0;
    PageNesting m_most;
};

} // namespace

// One pass with a small state machine. "<table><tr><td>a<td>b</table>" gives 3 elements, 1 table
// and 4 start tags: the second cell replaces the first, and the end tag closes all that is open.
PageNesting pageNesting(const QString& html)
{
    enum class State { Text, Tag, Quoted, Comment } state = State::Text;
    QChar quote;
    NestingScan scan;
    int startTags = 0;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        // Checked before the state, so that start tags count everywhere; end tags count only in
        // text, as one inside a comment must not lower the depth.
        if (c == u'<') {
            qsizetype end = 0;
            const QString name = tagName(html, i + 1, end);
            if (!name.isEmpty()) {
                ++startTags;
                scan.open(name, state == State::Text);
                if (state == State::Text) {
                    state = State::Tag;
                    // The loop's own step then lands on the first character after the name.
                    i = end - 1;
                }
                // Outside text the state stays as it was; "<" alone ends no quote, tag or comment,
                // so nothing is lost by passing over it.
                continue;
            }
        }
        switch (state) {
        case State::Text:
            if (c != u'<')
                break;
            if (QStringView(html).mid(i + 1, 3) == u"!--") {
                state = State::Comment;
                // With the loop's step this passes all four characters of "<!--", so its dashes
                // cannot also serve as the start of "-->".
                i += 3;
            } else if (QStringView(html).mid(i + 1, 1) == u"/") {
                state = State::Tag;
                qsizetype end = 0;
                const QString name = tagName(html, i + 2, end);
                if (!name.isEmpty()) {
                    scan.end(name);
                    i = end - 1;
                }
            } else if (QStringView(html).mid(i + 1, 1) == u"!" || QStringView(html).mid(i + 1, 1) == u"?") {
                // A doctype or processing instruction is passed over like a tag, up to a ">"
                // outside quotes.
                state = State::Tag;
            }
            break;
        case State::Tag:
            if (c == u'"' || c == u'\'') {
                quote = c;
                state = State::Quoted;
            } else if (c == u'>') {
                state = State::Text;
            }
            break;
        case State::Quoted:
            if (c == quote)
                state = State::Tag;
            break;
        case State::Comment:
            if (QStringView(html).mid(i, 3) == u"-->") {
                state = State::Text;
                i += 2;
            }
            break;
        }
    }
    PageNesting most = scan.most();
    // The scan leaves this field at 0, since it never sees the total.
    most.startTags = startTags;
    return most;
}
