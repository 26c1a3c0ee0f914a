// SPDX-License-Identifier: MIT
// The help viewer's browser: pages, style sheets and pictures read from the CHM file.
#include "platform/chmbrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextObjectInterface>

#include "platform/chmfile.h"
#include "platform/helptext.h"

// An empty result means the link leaves the file, and read() answers it with nothing. An empty
// path, as in a link that is only a fragment, becomes "/".
QString chmInternalPath(const QUrl& url)
{
    // The host is tested too because "//host/page" has no scheme and would otherwise pass as a
    // path.
    if (!url.scheme().isEmpty() || !url.host().isEmpty())
        return {};
    const QString path = url.path();
    return path.startsWith(u'/') ? path : u'/' + path;
}

QString messagePage(const QString& title, const QString& text)
{
    // Both values go into one arg() call, which substitutes in a single pass, so a "%2" inside
    // title stays as it is.
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

namespace {

// "/images/a.png" -> "/images/a@2x.png"
QString doubleDensityPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot before the last slash belongs to a folder: "/a.b/pic" becomes "/a.b/pic@2x".
    return dot > slash ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot) : path + QStringLiteral("@2x");
}

// Pictures drawn at the size the page asks for (or their own, in device
// independent pixels), scaled smoothly: the toolkit's own handler scales
// without filtering, so thin strokes drop out.
class SmoothImageHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    // When the page gives one dimension, the other follows the picture's proportions: a 200 by 100
    // picture with width 50 is laid out as 50 by 25. A picture that failed to load has size zero,
    // and the tests against 0 avoid dividing by it.
    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        const QSizeF natural = imageOf(doc, f).deviceIndependentSize();
        const bool hasWidth = f.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = f.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return {f.width(), f.height()};
        if (hasWidth)
            return {f.width(), natural.width() > 0 ? natural.height() * f.width() / natural.width() : 0};
        if (hasHeight)
            return {natural.height() > 0 ? natural.width() * f.height() / natural.height() : 0, f.height()};
        return natural;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        const QImage image = imageOf(doc, format.toImageFormat());
        if (image.isNull())
            return;
        // The painter is shared with the rest of the page, so the hint must not outlast this
        // picture.
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(rect, image);
        painter->restore();
    }

private:
    static QImage imageOf(QTextDocument* doc, const QTextImageFormat& f)
    {
        const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (v.canConvert<QImage>())
            return v.value<QImage>();
        return QImage::fromData(v.toByteArray());
    }
};

} // namespace

ChmBrowser::ChmBrowser(QString title, QWidget* parent) : QTextBrowser(parent), m_title(std::move(title))
{
    // The handler belongs to the layout of the current document; another document set on the
    // browser would need its own registration.
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new SmoothImageHandler(this));
}

QVariant ChmBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl base(document()->metaInformation(QTextDocument::DocumentUrl));
    // A relative name is resolved against the current page: "b.png" on "/html/a.htm" is read as
    // "/html/b.png".
    const QString path = chmInternalPath(name.isRelative() ? base.resolved(name) : name);
    if (type == QTextDocument::ImageResource && devicePixelRatioF() > 1.0) {
        if (const auto twin = read(doubleDensityPath(path))) {
            QImage image = QImage::fromData(*twin);
            // With ratio 2, a twin 64 pixels wide counts as 32 in intrinsicSize(), so the layout
            // stays that of the ordinary picture. A twin that cannot be decoded falls through to
            // the ordinary picture below.
            image.setDevicePixelRatio(2.0);
            if (!image.isNull())
                return image;
        }
    }
    const auto bytes = read(path);
    if (!bytes) {
        if (type == QTextDocument::HtmlResource)
            return messagePage(m_title, QStringLiteral("La page « %1 » est introuvable dans le fichier d'aide.")
                                   .arg(name.toString()));
        return {};
    }
    switch (type) {
    case QTextDocument::HtmlResource: {
        const QString page = decodeHelpText(*bytes);
        // Nesting is measured before the text reaches the document; a page exactly at either limit
        // is still shown.
        const PageNesting nesting = pageNesting(page);
        if (nesting.elements > kMaxPageNesting || nesting.tables > kMaxTableNesting)
            return messagePage(m_title, QStringLiteral("La page « %1 » est trop imbriquée pour être affichée.")
                                   .arg(name.toString()));
        return page;
    }
    case QTextDocument::StyleSheetResource:
        return decodeHelpText(*bytes);
    case QTextDocument::ImageResource:
        return QImage::fromData(*bytes);
    default:
        return *bytes;
    }
}

std::optional<QByteArray> ChmBrowser::read(const QString& path) const
{
    // ChmFile::read ignores case and also gives nothing for an object above its size limit.
    const auto bytes = m_chm && !path.isEmpty() ? m_chm->read(path.toStdString()) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    // The copy goes by length, so zero bytes inside pictures survive.
    return QByteArray::fromStdString(*bytes);
}

#include "chmbrowser.moc"
