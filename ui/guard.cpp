// SPDX-License-Identifier: MIT
// The guard's report: mouse capture cancelled, then the general error box.
#include "ui/guard.h"

#include <QWidget>

#include "engine/errorbox.h"

void reportHandlerError(MessageBoxService& boxes, const std::string& message) noexcept
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    ShowGeneralError(boxes, message);
}
