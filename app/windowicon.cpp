// SPDX-License-Identifier: MIT
// The window icon over the prepared pictures in the program's resources.
#include "app/windowicon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include "app/identity.h"
#include "platform/pictures/preparedpicture.h"

namespace windowicon {

QIcon icon()
{
    QStringList pictures;
    for (int size : identity::kIconSizes)
        pictures.append(QStringLiteral(":/icons/calcvelmo-%1.bmp").arg(size));
    return preparedpicture::icon(pictures);
}

namespace {

// Waits for the window's first exposure, which the toolkit answers by painting
// and flushing the frame before it returns to the event loop.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWindow* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::setWindowIcon(icon());
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

void setAfterFirstFrame(QWindow* window)
{
    new FirstFrameWatch(window);
}

} // namespace windowicon
