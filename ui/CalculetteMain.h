// SPDX-License-Identifier: MIT
// TCalculetteMain: the main window, its controls, key map, popup menu, about and help buttons.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QWidget>

#include "engine/calculette.h"
#include "engine/ports.h"
#include "platform/help/helpcontext.h"
#include "platform/x11/clipboardread.h"
#include "ui/services.h"

class QAbstractButton;
class QMenu;
namespace x11 {
class WindowLossWatch;
}

namespace Ui {
class CalculetteVelmo;
}

// The window maps each button and typed character to a key of the calculator
// and presses it through the guard; it is the calculator's display and
// decimals buttons, and reads the clipboard for a paste.
class TCalculetteMain : public QWidget,
                        private DisplayPort,
                        private DecimalsButtons {
    Q_OBJECT

public:
    explicit TCalculetteMain(const Services& services, QWidget* parent = nullptr);
    ~TCalculetteMain() override;

    std::string CheminAppli;  // folder of the executable, "/" included, in the system's bytes
    std::string FichierAide;  // CheminAppli + "Orvane.chm"

    Calculette& calculette() { return m_calc; }
    Ui::CalculetteVelmo& form() { return *m_ui; }
    QMenu* PopupCalculette() const { return m_popup; }

    void CheminApplication();
    // The application's help handler: opens the topic of context with no owner.
    void HelpChm(HelpContext context);
    void ButtonAideClick();
    void AboutButtonClick();
    void FermerButtonClick();
    // Reads the clipboard, then pastes its text; Escape gives up meanwhile.
    void PopUpCollerClick();
    // The character handler of the window: a mapped character clicks its button.
    void AfficheClavier(QChar key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void bindButtons();
    void run(const std::function<void()>& handler);

    void pasteRead(x11::ClipboardTextRead::Outcome outcome, const QString& text);

    // DisplayPort: the text of Ecran as Windows-1252.
    void changed() override;
    void shown(const std::string& text) override;
    void moveCaretToEnd() override;
    // DecimalsButtons
    bool deuxDecimalesDown() const override;
    bool quatreDecimalesDown() const override;
    // Copies go to the system clipboard; a paste reads the text read for it.
    class Clipboard : public ClipboardPort {
    public:
        std::string text() const override;
        void setText(const std::string& text) override;
        std::string pasted;
    };

    std::unique_ptr<Ui::CalculetteVelmo> m_ui;
    std::size_t m_shownSize = 0;  // of the display's text
    bool m_longTextGone = false;
    Services m_services;
    Clipboard m_clipboard;
    Calculette m_calc;
    QMenu* m_popup = nullptr;
    std::map<QChar, QAbstractButton*> m_keys;  // the key map: a character clicks its button
    std::unique_ptr<x11::WindowLossWatch> m_windowLoss;  // ends the program when the X window is destroyed
    std::unique_ptr<x11::ClipboardTextRead> m_paste;  // given up first when the window goes
    bool m_pasteCursor = false;
    bool m_placed = false;
};
