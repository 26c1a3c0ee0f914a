// SPDX-License-Identifier: MIT
// TAboutBox: the about box with the product's notice, the machine's figures and the maker's web page.
#pragma once

#include <memory>

#include <QDialog>
#include <QPushButton>

#include "platform/messagebox.h"

class SystemFigures;

namespace Ui {
class AboutBox;
}

// A push button whose glyph stands kGlyphMargin pixels from its left edge,
// with the text left-aligned after it (leading blanks in the text move it on).
class CloseGlyphButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr int kGlyphMargin = 6;
    static constexpr int kGlyphSpacing = 4;

    explicit CloseGlyphButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return and Enter click the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

// Modal, fixed in size and centred on the desktop when shown. The figures are
// read afresh at every showing; the box owns no state beyond its form.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // The maker's web page, opened by ButtonAutresLogiciels.
    static constexpr const char* kMakerPage = "http://example.org/calcvelmo/";

    // Reads the current source of systemFigures().
    explicit TAboutBox(QWidget* owner);
    // Reads figures, which must outlive the box.
    TAboutBox(QWidget* owner, SystemFigures& figures);
    ~TAboutBox() override;

    // Fills PhysMemLabel and DisqueDurLabel from the figures.
    void FormShow();
    // Opens the maker's web page; the box stays open.
    void ButtonMailToClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitLabelsToText();
    void centreOnDesktop();

    std::unique_ptr<Ui::AboutBox> m_ui;
    SystemFigures& m_figures;
    QtMessageBoxService m_boxes;
};
