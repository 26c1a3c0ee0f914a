// SPDX-License-Identifier: MIT
// The skin component: borderless form, pinned position, picture, window outline, system move and popup menu.
#include "ui/CoolForm.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "platform/systemmove.h"
#include "platform/windowregion.h"

TCoolForm::TCoolForm(QWidget* parent)
    : QWidget(parent)
    , m_move(new SystemMove(this))
{
    makeParentBorderless();
}

TCoolForm::~TCoolForm() = default;

QPixmap TCoolForm::picture() const { return m_picture; }

void TCoolForm::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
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

void TCoolForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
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
