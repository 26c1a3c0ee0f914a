// SPDX-License-Identifier: MIT
// The help viewer's browser: pages, style sheets and pictures read from the CHM file.
#include "platform/help/chmbrowser.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextObjectInterface>

#include "platform/help/chmfile.h"
#include "platform/help/helptext.h"

QString chmInternalPath(const QUrl& url)
{
    if (!url.scheme().isEmpty() || !url.host().isEmpty())
        return {};
    const QString path = url.path();
    return path.startsWith(u'/') ? path : u'/' + path;
}

QString messagePage(const QString& title, const QString& text)
{
    return QStringLiteral("<html><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

namespace {

// "/images/a.png" -> "/images/a@2x.png"
QString doubleDensityPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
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
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new SmoothImageHandler(this));
    // A word wider than the page stays whole: broken anywhere, its layout
    // slows with the square of its length (64 KB of one word took 0.25 s, in a
    // narrow table cell 23 s).
    setWordWrapMode(QTextOption::WordWrap);
}

// Every answer is a value, an empty one for a name the file does not hold: the
// document reads a name it gets no value for from the local disk itself
// (file: URLs, absolute paths, a FIFO or /dev/zero named by a page).
QVariant ChmBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl base(document()->metaInformation(QTextDocument::DocumentUrl));
    const QString path = chmInternalPath(name.isRelative() ? base.resolved(name) : name);
    if (type == QTextDocument::HtmlResource)
        return page(path, name.toString());
    if (type == QTextDocument::ImageResource && devicePixelRatioF() > 1.0) {
        if (const auto twin = read(doubleDensityPath(path))) {
            QImage image = QImage::fromData(*twin);
            image.setDevicePixelRatio(2.0);
            if (!image.isNull())
                return image;
        }
    }
    const auto size = m_chm && !path.isEmpty() ? m_chm->size(path.toStdString()) : std::nullopt;
    const auto bytes = size && (type != QTextDocument::StyleSheetResource || *size <= kMaxPageBytes)
                           ? read(path)
                           : std::nullopt;
    if (!bytes)
        return type == QTextDocument::ImageResource ? QVariant(QImage()) : QVariant(QByteArray());
    switch (type) {
    case QTextDocument::StyleSheetResource:
        return decodeHelpText(*bytes);
    case QTextDocument::ImageResource:
        return QImage::fromData(*bytes);
    default:
        return *bytes;
    }
}

QString ChmBrowser::page(const QString& path, const QString& shownName) const
{
    const auto size = m_chm && !path.isEmpty() ? m_chm->size(path.toStdString()) : std::nullopt;
    if (!size)
        return messagePage(m_title, QStringLiteral("La page « %1 » est introuvable dans le fichier d'aide.").arg(shownName));
    const auto kilobytes = [](std::uint64_t bytes) { return QString::number((bytes + 1023) / 1024); };
    if (*size > std::uint64_t(kMaxPageBytes))
        return messagePage(m_title, QStringLiteral("La page « %1 » est trop grande pour être affichée : elle fait %2 Ko, "
                                                   "et le visualiseur n'affiche que des pages de %3 Ko au plus.")
                                        .arg(shownName, kilobytes(*size), kilobytes(kMaxPageBytes)));
    const auto bytes = read(path);
    if (!bytes)
        return messagePage(m_title, QStringLiteral("La page « %1 » ne peut pas être lue : le fichier d'aide est "
                                                   "endommagé à cet endroit.").arg(shownName));
    const QString html = decodeHelpText(*bytes);
    const PageNesting nesting = pageNesting(html);
    if (nesting.elements > kMaxPageNesting || nesting.tables > kMaxTableNesting)
        return messagePage(m_title, QStringLiteral("La page « %1 » est trop imbriquée pour être affichée.").arg(shownName));
    if (nesting.startTags > kMaxPageStartTags)
        return messagePage(m_title, QStringLiteral("La page « %1 » est trop grande pour être affichée : elle compte %2 "
                                                   "balises, et le visualiseur n'affiche que des pages de %3 balises au plus.")
                                        .arg(shownName, QString::number(nesting.startTags),
                                             QString::number(kMaxPageStartTags)));
    return html;
}

std::optional<QByteArray> ChmBrowser::read(const QString& path) const
{
    const auto bytes = m_chm && !path.isEmpty() ? m_chm->read(path.toStdString()) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    return QByteArray::fromStdString(*bytes);
}

#include "chmbrowser.moc"
