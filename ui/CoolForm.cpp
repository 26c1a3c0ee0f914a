// SPDX-License-Identifier: MIT
// The skin component: borderless form, pinned position, picture, window outline, system move and popup menu.
#include "ui/CoolForm.h"

#include <QBackingStore>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/pictures/picturefactor.h"
#include "platform/pictures/preparedpicture.h"
#include "platform/systemmove.h"
#include "platform/windowregion.h"

TCoolForm::TCoolForm(QWidget* parent)
    : QWidget(parent)
    , m_move(new SystemMove(this))
{
    makeParentBorderless();
}

TCoolForm::~TCoolForm() = default;

namespace {

// The file of the variant for factor: <name>@<factor>x.<ext> beside the file
// for factor 1.
QString variantFile(const QString& resourcePath, qreal factor)
{
    if (factor == 1.0)
        return resourcePath;
    const QFileInfo info(resourcePath);
    QString file = info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('@') +
                   QString::number(factor) + QLatin1Char('x');
    if (!info.suffix().isEmpty())
        file += QLatin1Char('.') + info.suffix();
    return file;
}

// The variant drawn at ratio and its own ratio; the picture at 1x is always held.
std::pair<QString, qreal> variantFor(const QString& resourcePath, qreal ratio)
{
    const double* factor = picturefactor::variantFor(
        screenfactors::kFactors,
        [&](double f) { return f == 1.0 || QFileInfo::exists(variantFile(resourcePath, f)); },
        [&](double f) { return f >= ratio; });
    return {variantFile(resourcePath, *factor), *factor};
}

} // namespace

QImage TCoolForm::sourceImage() const
{
    const qreal ratio = devicePixelRatioF();
    if (m_pictureRatio != ratio) {
        const auto [file, factor] = variantFor(m_pictureSource, ratio);
        // The build prepares the skin's pictures: drawn from the resource
        // data, they cost no decoding.
        QImage image = preparedpicture::fromResource(file);
        if (image.isNull())
            image = QImage(file);
        image.setDevicePixelRatio(factor);
        m_sourceImage = std::move(image);
        m_pictureRatio = ratio;
    }
    return m_sourceImage;
}

QPixmap TCoolForm::picture() const
{
    return m_pictureSource.isEmpty() ? m_picture : QPixmap::fromImage(sourceImage());
}

void TCoolForm::setPicture(const QPixmap& picture)
{
    m_pictureSource.clear();
    m_sourceImage = QImage();
    m_picture = picture;
    update();
}

void TCoolForm::setPictureSource(const QString& resourcePath)
{
    m_pictureSource = resourcePath;
    m_sourceImage = QImage();
    m_pictureRatio = 0;
    m_picture = QPixmap();
    update();
}

QString TCoolForm::pictureVariant(const QString& resourcePath, qreal ratio)
{
    return variantFor(resourcePath, ratio).first;
}

QString TCoolForm::mask2Source() const { return m_mask2Source; }

void TCoolForm::setMask2Source(const QString& resourcePath)
{
    // The outline is applied once; setting the same source again (a form's
    // retranslation) changes nothing.
    if (resourcePath == m_mask2Source && !m_mask2.isNull())
        return;
    m_mask2Source = resourcePath;
    QFile file(resourcePath);
    readMask2(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

bool TCoolForm::readMask2(const QByteArray& block)
{
    const std::optional<QList<QRect>> rects = windowregion::readOutlineBlock(block);
    if (!rects)
        return false;
    m_mask2 = block;
    windowregion::setWindowRegion(window(), windowregion::regionFromRects(*rects));
    return true;
}

void TCoolForm::setPopupMenu(QMenu* menu) { m_popup = menu; }

void TCoolForm::makeParentBorderless()
{
    QWidget* form = parentWidget();
    if (!form || !form->isWindow() || form->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    // Changing the flags of a shown window hides it (and recreates its native
    // window); show it again so that a late placement keeps it on screen.
    const bool wasVisible = form->isVisible();
    form->setWindowFlag(Qt::FramelessWindowHint);
    // Where the window system blends, the skin's edge coverage smooths the
    // outline and nothing of the form shows beyond it. Set before the native
    // window is made: on X11 the visual is chosen then.
    form->setAttribute(Qt::WA_TranslucentBackground);
    if (wasVisible)
        form->show();
}

bool TCoolForm::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        makeParentBorderless();
        move(0, 0);
    }
    return QWidget::event(event);
}

// Whether what painter paints lands on pixels the window's backing store has just cleared, and
// nothing was painted under it: a translucent window's store with an alpha channel clears each
// region it repaints, its form paints no background, and the skin is the form's lowest child.
// Copied there, the skin gives the pixels its blend would give over transparent black, at a
// fraction of the instructions.
bool TCoolForm::paintsOverCleared(const QPainter& painter) const
{
    QWidget* form = parentWidget();
    if (!form || form != window() || !form->testAttribute(Qt::WA_TranslucentBackground) ||
        form->autoFillBackground())
        return false;
    const QObjectList& siblings = form->children();
    const auto lowest = std::find_if(siblings.begin(), siblings.end(),
                                     [](const QObject* child) { return child->isWidgetType(); });
    if (lowest == siblings.end() || *lowest != this)
        return false;
    // The store's image is being painted: its engine is the painter's.
    QBackingStore* store = form->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image && static_cast<QImage*>(device)->hasAlphaChannel() &&
           painter.paintEngine() && device->paintEngine() == painter.paintEngine();
}

void TCoolForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (paintsOverCleared(painter))
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_pictureSource.isEmpty()) {
        painter.drawPixmap(0, 0, m_picture);
        return;
    }
    const QImage shown = sourceImage();
    const qreal ratio = devicePixelRatioF();
    if (shown.devicePixelRatio() == ratio && ratio != 1.0) {
        // The variant of the screen's ratio, drawn in device pixels. Under a painter's scale
        // other than 1 or 2 the toolkit blends an image through its scaling path even where the
        // image's own ratio cancels the scale, for six times the instructions of the plain
        // blend it takes here (the same pixels).
        painter.scale(1 / ratio, 1 / ratio);
        const QRectF pixels(QPointF(0, 0), QSizeF(shown.size()));
        painter.drawImage(pixels, shown, pixels);
        return;
    }
    // A variant of another ratio than the screen's is scaled to it.
    if (shown.devicePixelRatio() != ratio)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, shown);
}

void TCoolForm::moveEvent(QMoveEvent* event)
{
    if (pos() != QPoint(0, 0))
        move(0, 0);
    QWidget::moveEvent(event);
}

void TCoolForm::mousePressEvent(QMouseEvent* event)
{
    // Presses on the controls that lie on the skin never arrive here.
    if (event->button() == Qt::LeftButton)
        m_move->start(event->globalPosition().toPoint());
    event->accept();
}

void TCoolForm::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popup) {
        event->ignore();
        return;
    }
    m_popup->popup(event->globalPos());
    event->accept();
}
