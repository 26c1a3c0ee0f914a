// SPDX-License-Identifier: MIT
// The help viewer's browser: pages, style sheets and pictures read from the CHM file.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

class ChmFile;

// The internal path of a link inside the file ("/images/a.png"), or empty for
// a link that leaves it.
QString chmInternalPath(const QUrl& url);

// A page of the viewer's own: title over text, both shown as plain text.
QString messagePage(const QString& title, const QString& text);

// A QTextBrowser whose pages, style sheets and pictures come from the CHM.
// URLs are internal paths with no scheme ("/index.htm"), so that QTextBrowser
// resolves relative links itself and never hands them to the desktop. A
// missing page, or one too large or too deep to lay out at once, is answered
// by a message page under title; a name the file does not hold gives an
// empty resource, never one read from the disk. Pictures are scaled smoothly,
// and a picture's double-density twin "name@2x.png" stands in for it where
// the device pixel ratio is above 1.
class ChmBrowser : public QTextBrowser {
public:
    ChmBrowser(QString title, QWidget* parent);

    // The file the pages come from; null for none. It must outlive its use here.
    void setChm(const ChmFile* chm) { m_chm = chm; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    // The page at path, or the message that says why it is not shown.
    QString page(const QString& path, const QString& shownName) const;
    std::optional<QByteArray> read(const QString& path) const;

    QString m_title;
    const ChmFile* m_chm = nullptr;
};
