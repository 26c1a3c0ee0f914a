// SPDX-License-Identifier: MIT
// The toolkit's floor: a plain Qt Widgets window of the calculator's size, with 30 buttons and a line edit.
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
    }
    edit->setFocus();
    window.show();
    return QApplication::exec();
}
