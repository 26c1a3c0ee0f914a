// SPDX-License-Identifier: MIT
// TCalculetteMain: form set-up, handler wiring, key map, display port and the window's own handlers.
#include "ui/CalculetteMain.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <QAction>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "engine/errorbox.h"
#include "platform/cp1252.h"
#include "platform/executablepath.h"
#include "platform/help/helpviewer.h"
#include "platform/windowplacement.h"
#include "platform/x11/clipboardread.h"
#include "platform/x11/windowloss.h"
#include "ui/AboutBox.h"
#include "ui/accessibleroles.h"
#include "ui/formfonts.h"
#include "ui/guard.h"
#include "ui/helprouting.h"
#include "ui/preparedlabel.h"
#include "ui/speedbuttonstyle.h"
#include "ui_CalculetteVelmo.h"

namespace {

constexpr const char* kHelpFileName = "Orvane.chm";
// A display text of this many bytes or more is long: its copies live in
// blocks that the allocator keeps after they are freed.
constexpr std::size_t kLongText = 1 << 20;

// The boxes of a paste that brought no text (Windows-1252).
constexpr const char* kPasteFailed =
    "Le contenu du presse-papiers n'a pas pu \xEAtre lu : le programme qui le d\xE9tient ne r\xE9pond pas, "
    "r\xE9pond autre chose que du texte ou a cess\xE9 de l'envoyer. L'affichage est inchang\xE9.";
constexpr const char* kPasteAbandoned = "Collage abandonn\xE9. L'affichage est inchang\xE9.";
constexpr const char* kPasteOutOfMemory =
    "M\xE9moire insuffisante pour lire le presse-papiers. L'affichage est inchang\xE9.";

std::string pasteTooLongMessage()
{
    return "Le texte du presse-papiers est trop long pour \xEAtre coll\xE9 (plus de " +
           std::to_string(x11::ClipboardTextRead::kMaxTextBytes >> 20) + " Mo). L'affichage est inchang\xE9.";
}

// The character a key types with Ctrl or Alt held, as the keyboard of the
// Windows key map types it: Alt chords type none; Ctrl with a letter types
// its control character (Ctrl+H a backspace, Ctrl+M a carriage return),
// Ctrl+Space a space, Ctrl+Enter a line feed, Ctrl+Backspace DEL; any
// other Ctrl chord types none. Without a modifier the key's own text.
std::optional<QChar> typedCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (modifiers & Qt::AltModifier)
        return std::nullopt;
    if (modifiers & Qt::ControlModifier) {
        const int code = key.key();
        if (code >= Qt::Key_A && code <= Qt::Key_Z)
            return QChar(code - Qt::Key_A + 1);
        switch (code) {
        case Qt::Key_Space: return QLatin1Char(' ');
        case Qt::Key_Return:
        case Qt::Key_Enter: return QLatin1Char('\n');
        case Qt::Key_Backspace: return QChar(0x7F);
        default: return std::nullopt;
        }
    }
    if (key.text().size() != 1)
        return std::nullopt;
    return key.text().at(0);
}

} // namespace

TCalculetteMain::TCalculetteMain(const Services& services, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CalculetteVelmo>())
    , m_services(services)
    , m_calc(*this, *this, m_clipboard, services.boxes)
{
    installAccessibleRoles();
    // The controls are made in the display's font: the display lays its empty text out when it
    // is made, and no control draws with the form's own font.
    QFont displayFont(QStringLiteral("Tahoma"));
    displayFont.setPixelSize(16);
    setUpForm(this, [this] { m_ui->setupUi(this); }, displayFont);
    // Labels size themselves to their text, growing from their left edge; as the build drew it
    // over the skin where it could, with no font engine.
    if (!showPreparedLabel(m_ui->LabelDecimales))
        m_ui->LabelDecimales->adjustSize();
    for (QToolButton* speedButton : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        styleSpeedButton(speedButton);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupCalculette"));
    // The shortcut labels are shown only: the skin never has the keyboard
    // focus, so Ctrl+C and Ctrl+V go to the display instead.
    QAction* copier = m_popup->addAction(QStringLiteral("Copier\tCtrl+C"));
    copier->setObjectName(QStringLiteral("PopUpCopier"));
    QAction* coller = m_popup->addAction(QStringLiteral("Coller\tCtrl+V"));
    coller->setObjectName(QStringLiteral("MenuColler"));
    connect(copier, &QAction::triggered, this, [this] { run([this] { m_calc.press(Key::Copy); }); });
    connect(coller, &QAction::triggered, this, [this] { run([this] { PopUpCollerClick(); }); });
    m_paste = std::make_unique<x11::ClipboardTextRead>();
    connect(m_paste.get(), &x11::ClipboardTextRead::finished, this,
            [this](x11::ClipboardTextRead::Outcome outcome, const QString& text) {
                run([&] { pasteRead(outcome, text); });
            });
    m_ui->CoolForm1->setPopupMenu(m_popup);

    bindButtons();
    FormCreate();

    // Every typed character reaches the top-level window first and once.
    create();
    windowHandle()->installEventFilter(this);
    // Qt sees the window go and would keep running without one.
    m_windowLoss = std::make_unique<x11::WindowLossWatch>(this, [] {
        std::fputs("Calc Velmo : la fenêtre principale a été détruite.\n", stderr);
        QCoreApplication::exit(1);
    });
}

TCalculetteMain::~TCalculetteMain()
{
    if (m_pasteCursor)
        QGuiApplication::restoreOverrideCursor();
}

// Each button of the calculator with its key and the characters of the key
// map that click it; then the window's own buttons.
void TCalculetteMain::bindButtons()
{
    Ui::CalculetteVelmo& f = *m_ui;
    const struct {
        QAbstractButton* button;
        Key key;
        const char* typed;
    } keys[] = {
        {f.Button0, Key::Digit0, "0"},
        {f.Button1, Key::Digit1, "1"},
        {f.Button2, Key::Digit2, "2"},
        {f.Button3, Key::Digit3, "3"},
        {f.Button4, Key::Digit4, "4"},
        {f.Button5, Key::Digit5, "5"},
        {f.Button6, Key::Digit6, "6"},
        {f.Button7, Key::Digit7, "7"},
        {f.Button8, Key::Digit8, "8"},
        {f.Button9, Key::Digit9, "9"},
        {f.VirguleButton, Key::Separator, ",."},
        {f.ButtonNeg, Key::Negate, ""},
        {f.NombrePiButton, Key::Pi, ""},
        {f.NombrePhiButton, Key::Phi, ""},
        {f.ButtonCancel, Key::Clear, " "},
        {f.RetourArriereButton, Key::Backspace, "\b"},
        {f.AdditionButton, Key::Add, "+"},
        {f.SoustractionButton, Key::Subtract, "-"},
        {f.MultiplicationButton, Key::Multiply, "*X"},
        {f.DivisionButton, Key::Divide, "/"},
        {f.PourcentageButton, Key::Percent, "%"},
        {f.RacineCarreeButton, Key::SquareRoot, ""},
        {f.PuissanceCarreeButton, Key::Square, ""},
        {f.PuissanceCubeButton, Key::Power, ""},
        {f.ResultatButton, Key::Equals, "=\r"},
        {f.ButtonToutesDecimales, Key::AllDecimals, ""},
        {f.ButtonLimiterADeuxDecimales, Key::TwoDecimals, ""},
        {f.ButtonLimiterAQuatreDecimales, Key::FourDecimals, ""},
    };
    for (const auto& [button, key, typed] : keys) {
        connect(button, &QAbstractButton::clicked, this, [this, key] { run([this, key] { m_calc.press(key); }); });
        for (const char* c = typed; *c; ++c)
            m_keys[QLatin1Char(*c)] = button;
    }
    const struct {
        QAbstractButton* button;
        void (TCalculetteMain::*handler)();
    } own[] = {
        {f.ButtonAide, &TCalculetteMain::ButtonAideClick},
        {f.AboutButton, &TCalculetteMain::AboutButtonClick},
        {f.FermerButton, &TCalculetteMain::FermerButtonClick},
    };
    for (const auto& [button, handler] : own)
        connect(button, &QAbstractButton::clicked, this, [this, handler] { run([this, handler] { (this->*handler)(); }); });
}

void TCalculetteMain::FormCreate()
{
    m_calc.RazEcran();
    CheminApplication();
    FichierAide = CheminAppli + kHelpFileName;
    // F1 goes outward from the focus to the window's context. HelpChm is the
    // application's help handler: main hands it to the F1 router.
    setProperty(kHelpContextProperty, kMainHelpContext);
}

void TCalculetteMain::run(const std::function<void()>& handler)
{
    guarded(m_services.boxes, handler);
    // Once big blocks have raised glibc's mmap threshold, freed blocks of a
    // few megabytes stay in its heap: give them back when a long text has gone
    // (its figure: bench/STARTUP.md).
    if (m_longTextGone) {
        m_longTextGone = false;
        malloc_trim(0);
    }
}

void TCalculetteMain::AfficheClavier(QChar key)
{
    const auto it = m_keys.find(key);
    if (it != m_keys.end())
        it->second->click();
}

bool TCalculetteMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape gives up a paste that is still being read.
        if (key->key() == Qt::Key_Escape && m_paste->reading()) {
            m_paste->abandon();
            return true;
        }
        // Not consumed: the display sees the key too, and ignores it.
        if (const std::optional<QChar> typed = typedCharacter(*key))
            AfficheClavier(*typed);
    }
    return QWidget::eventFilter(watched, event);
}

void TCalculetteMain::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        // Centred on the virtual desktop, over all monitors.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            centreWindowOn(this, QRect(QPoint(0, 0), screen->virtualSize()));
        m_ui->Ecran->setFocus();
    }
    QWidget::showEvent(event);
}

void TCalculetteMain::CheminApplication() { CheminAppli = folderOfPath(executablePath()); }

void TCalculetteMain::HelpChm(HelpContext context)
{
    HtmlHelpA(nullptr, FichierAide, HH_HELP_CONTEXT, context, &m_services.webPages);
}

// X11 has no hidden application window: the main window owns the viewer.
void TCalculetteMain::ButtonAideClick()
{
    HtmlHelpA(this, FichierAide, HH_HELP_CONTEXT, kMainHelpContext, &m_services.webPages);
}

void TCalculetteMain::AboutButtonClick()
{
    TAboutBox box(this, m_services);
    box.exec();
}

void TCalculetteMain::FermerButtonClick() { close(); }

void TCalculetteMain::changed() { m_calc.EcranChange(); }

// The display port holds the engine's bytes, so that reading the text and
// comparing with it cost no conversion of a long text; the control gets the
// final text of each change, once.
// An allocation that fails here leaves the control with the text it had, and
// the display port takes its own text back (DisplayPort::setText).
void TCalculetteMain::shown(const std::string& text)
{
    const QString decoded = fromCp1252(text);
    const QString before = m_ui->Ecran->wholeText();
    try {
        m_ui->Ecran->setWholeText(decoded);
    } catch (const std::bad_alloc&) {
        m_ui->Ecran->setWholeText(before);
        throw;
    }
    if (m_shownSize >= kLongText && text.size() < kLongText)
        m_longTextGone = true;
    m_shownSize = text.size();
}

void TCalculetteMain::moveCaretToEnd() { m_ui->Ecran->setWholeCursorPosition(m_ui->Ecran->wholeText().size()); }

bool TCalculetteMain::deuxDecimalesDown() const { return m_ui->ButtonLimiterADeuxDecimales->isChecked(); }

bool TCalculetteMain::quatreDecimalesDown() const { return m_ui->ButtonLimiterAQuatreDecimales->isChecked(); }

// "Coller" reads the clipboard first, without holding up the window; the
// calculator gets the text once it has come.
void TCalculetteMain::PopUpCollerClick()
{
    if (!m_paste->start())
        return;
    if (m_paste->reading()) {
        m_pasteCursor = true;
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
}

// A text, empty when the clipboard holds none, is pasted; a read that failed
// or was given up leaves the display as it was, and says so.
void TCalculetteMain::pasteRead(x11::ClipboardTextRead::Outcome outcome, const QString& text)
{
    if (m_pasteCursor) {
        m_pasteCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
    switch (outcome) {
    case x11::ClipboardTextRead::Outcome::Text: {
        // The text read goes, whether the paste succeeds or runs out of memory
        // (assigning an empty string would keep its capacity).
        struct Dropped {
            std::string& text;
            ~Dropped() { std::string().swap(text); }
        } dropped{m_clipboard.pasted};
        m_clipboard.pasted = toCp1252(text);
        m_calc.press(Key::Paste);
        break;
    }
    case x11::ClipboardTextRead::Outcome::Failed:
        m_services.boxes.show(kPasteFailed, kApplicationTitle, MessageIcon::Warning);
        break;
    case x11::ClipboardTextRead::Outcome::TooLong:
        m_services.boxes.show(pasteTooLongMessage(), kApplicationTitle, MessageIcon::Warning);
        break;
    case x11::ClipboardTextRead::Outcome::OutOfMemory:
        m_services.boxes.show(kPasteOutOfMemory, kApplicationTitle, MessageIcon::Warning);
        break;
    case x11::ClipboardTextRead::Outcome::Abandoned:
        m_services.boxes.show(kPasteAbandoned, kApplicationTitle, MessageIcon::Warning);
        break;
    }
}

std::string TCalculetteMain::Clipboard::text() const { return pasted; }

void TCalculetteMain::Clipboard::setText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(fromCp1252(text));
}
