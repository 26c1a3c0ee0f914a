// SPDX-License-Identifier: MIT
// The toolkit's floor: a plain Qt Widgets window of the calculator's size, with 30 buttons and a
// line edit, in the toolkit's default font. With --form-fonts, the same window draws in the five
// fonts of the calculator's first frame (Tahoma at 11 px, 11 px bold, 13, 16 and 21 px; Wine's
// faces, the calculator's list, registered through the toolkit when the system lacks them): the
// floor of a form that draws in five fonts.
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <cstring>

#include "platform/desktopfaces.h"

namespace {

QFont tahoma(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void registerFormFaces()
{
    const QStringList families = QFontDatabase::families();
    for (const desktopfaces::Face& face : desktopfaces::kFaces)
        if (!families.contains(QLatin1String(face.family), Qt::CaseInsensitive))
            QFontDatabase::addApplicationFont(QString::fromStdString(desktopfaces::path(face)));
}

// The calculator's share of each font: ten bold digits, the decimal separator at 21 px, Pi and
// Phi at 13 px, the display at 16 px, the other buttons at 11 px.
QFont formFont(int button)
{
    if (button < 10)
        return tahoma(11, true);
    if (button == 10)
        return tahoma(21);
    if (button < 13)
        return tahoma(13);
    return tahoma(11);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool formFonts = argc > 1 && std::strcmp(argv[1], "--form-fonts") == 0;
    QApplication app(argc, argv);
    if (formFonts) {
        registerFormFaces();
        // The line edit lays its empty text out in the application's font and its parent's
        // when it is made.
        QApplication::setFont(tahoma(16));
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    window.setFixedSize(648, 400);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(40, 30, 568, 40);
    edit->setAlignment(Qt::AlignRight);
    // 6 rows of 5 buttons below the line edit.
    for (int i = 0; i < 30; ++i) {
        auto* button = new QToolButton(&window);
        button->setText(QString::number(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(40 + (i % 5) * 116, 90 + (i / 5) * 50, 104, 42);
        if (formFonts)
            button->setFont(formFont(i));
    }
    edit->setFocus();
    window.show();
    return QApplication::exec();
}
