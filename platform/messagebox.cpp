// SPDX-License-Identifier: MIT
// QMessageBox behind the message box service.
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/cp1252.h"

namespace {

// About forty lines of a box at the default width.
constexpr qsizetype kMaxShown = 2400;
constexpr qsizetype kHeadShown = 1600;
constexpr qsizetype kTailShown = kMaxShown - kHeadShown;
// A run longer than this gets a zero-width space so that the label can wrap it.
constexpr qsizetype kLongestRun = 60;

} // namespace

QString messageBoxText(const QString& text)
{
    QString shown = text;
    if (shown.size() > kMaxShown)
        shown = shown.left(kHeadShown) + QStringLiteral(" \u2026 ") + shown.right(kTailShown);
    QString wrapped;
    wrapped.reserve(shown.size() + shown.size() / kLongestRun + 1);
    qsizetype run = 0;
    for (QChar c : shown) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun) {
            wrapped += QChar(0x200B);
            run = 1;
        }
        wrapped += c;
    }
    return wrapped;
}

void QtMessageBoxService::show(const std::string& text, const std::string& caption, MessageIcon icon)
{
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Warning,
                    fromCp1252(caption), messageBoxText(fromCp1252(text)), QMessageBox::Ok, active);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (active)
        active->activateWindow();
}
