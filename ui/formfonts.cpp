// SPDX-License-Identifier: MIT
// Pixel font sizes from the forms' dynamic properties.
#include "ui/formfonts.h"

#include <QWidget>

void applyFontPixelSizes(QWidget* form)
{
    QList<QWidget*> widgets = form->findChildren<QWidget*>();
    widgets.prepend(form);
    for (QWidget* w : widgets) {
        const QVariant size = w->property("fontPixelSize");
        if (!size.isValid())
            continue;
        QFont font = w->font();
        font.setPixelSize(size.toInt());
        w->setFont(font);
    }
}
