// SPDX-License-Identifier: MIT
// TAboutBox: the about box with the product's notice, the machine's figures and the maker's web page.
#pragma once

#include <memory>

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/services.h"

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

// A read-only memo that shows whole lines only, with its text clear of its
// left edge and no caret: the rows below the last whole line are kept out of
// the viewport.
class AboutMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    // A narrow margin, as in a native edit control, so that every stored line
    // fits the memo's width before it has to wrap.
    static constexpr int kDocumentMargin = 2;
    // Added on the left only, so that the first letters stand clear of the frame.
    static constexpr int kLeftIndent = 2;

    explicit AboutMemo(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitWholeLines();
};

// Modal, fixed in size and centred by its frame on the work area of its
// screen (the screen less panels and docks) when shown.
// The pictures are decoded at the first showing and the figures read afresh
// at every showing; the box owns no state beyond its form.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    // The maker's web page, opened by ButtonAutresLogiciels.
    static constexpr const char* kMakerPage = "http://example.org/calcvelmo/";

    // Reaches the system through services, which outlive the box.
    TAboutBox(QWidget* owner, const Services& services);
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
    void showPictures();
    void fitLabelsToText();

    std::unique_ptr<Ui::AboutBox> m_ui;
    Services m_services;
    bool m_picturesShown = false;
};
