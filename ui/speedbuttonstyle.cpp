// SPDX-License-Identifier: MIT
// Style sheets of the transparent and opaque speed buttons.
#include "ui/speedbuttonstyle.h"

#include <QToolButton>

namespace {

constexpr const char* kTransparent = R"(
QToolButton {
  color: #10182a;
  background: rgba(255, 255, 255, 165);
  border: 1px solid rgba(16, 32, 64, 150);
  border-radius: 3px;
}
QToolButton:hover { background: rgba(255, 255, 255, 215); }
QToolButton:pressed, QToolButton:checked {
  background: rgba(200, 214, 236, 235);
  border-color: rgba(8, 16, 40, 220);
  padding-top: 1px;
}
)";

constexpr const char* kOpaque = R"(
QToolButton {
  color: #10182a;
  background: #e4e1da;
  border: 1px solid rgba(16, 32, 64, 150);
  border-radius: 3px;
}
QToolButton:hover { background: #efede8; }
QToolButton:pressed { background: #c8c4bb; border-color: rgba(8, 16, 40, 220); padding-top: 1px; }
)";

} // namespace

void styleSpeedButton(QToolButton* button)
{
    const QVariant transparent = button->property("Transparent");
    button->setStyleSheet(QString::fromLatin1(!transparent.isValid() || transparent.toBool() ? kTransparent : kOpaque));
}
