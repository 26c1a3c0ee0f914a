// SPDX-License-Identifier: MIT
// TCalculetteMain: form set-up, handler wiring, key map, display port and the window's own handlers.
#include "ui/CalculetteVelmo.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <string_view>

#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "platform/cp1252.h"
#include "platform/executablepath.h"
#include "platform/helpviewer.h"
#include "platform/placement.h"
#include "ui/ReAbout.h"
#include "ui/formfonts.h"
#include "ui/guard.h"
#include "ui/helprouting.h"
#include "ui/speedbuttonstyle.h"
#include "ui_CalculetteVelmo.h"

namespace {

constexpr const char* kHelpFileName = "Orvane.chm";
// A display text of this many bytes or more is long: its copies live in
// blocks that the allocator keeps after they are freed.
constexpr std::size_t kLongText = 1 << 20;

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

// Ends the program when another client destroys the main window's X window:
// Qt sees the window go and keeps running without one.
class TCalculetteMain::WindowLoss : public QAbstractNativeEventFilter {
public:
    explicit WindowLoss(const QWindow* window) : m_window(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (destroyed->window != m_window->winId())
            return false;
        std::fputs("Calc Velmo : la fen\xC3\xAAtre principale a \xC3\xA9t\xC3\xA9 d\xC3\xA9truite.\n", stderr);
        QCoreApplication::exit(1);
        return true;
    }

private:
    const QWindow* m_window;
};

TCalculetteMain::TCalculetteMain(const Services& services, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CalculetteVelmo>())
    , m_services(services)
    , m_calc(*this, *this, m_clipboard, services.boxes)
{
    setUpForm(this, [this] { m_ui->setupUi(this); });
    // Labels size themselves to their text, growing from their left edge.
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
    connect(copier, &QAction::triggered, this, [this] { run([this] { m_calc.PopUpCopierClick(); }); });
    connect(coller, &QAction::triggered, this, [this] { run([this] { m_calc.PopUpCollerClick(); }); });
    m_ui->CoolForm1->setPopupMenu(m_popup);

    bindButtons();
    FormCreate();

    // Every typed character reaches the top-level window first and once.
    create();
    windowHandle()->installEventFilter(this);
    m_windowLoss = std::make_unique<WindowLoss>(windowHandle());
    QCoreApplication::instance()->installNativeEventFilter(m_windowLoss.get());
}

TCalculetteMain::~TCalculetteMain() = default;

// Each button with its handler and the characters of the key map that click
// it. An operator button hands its operator code to Operation.
void TCalculetteMain::bindButtons()
{
    Ui::CalculetteVelmo& f = *m_ui;
    auto digit = [this](const char* caption) { return [this, caption] { m_calc.PaveNumerique(caption); }; };
    auto operation = [this](OperatorCode code) { return [this, code] { m_calc.Operation(code, false); }; };
    auto calc = [this](void (Calculette::*handler)()) { return [this, handler] { (m_calc.*handler)(); }; };
    const struct {
        QAbstractButton* button;
        std::function<void()> handler;
        const char* keys;
    } bindings[] = {
        {f.Button0, digit("0"), "0"},
        {f.Button1, digit("1"), "1"},
        {f.Button2, digit("2"), "2"},
        {f.Button3, digit("3"), "3"},
        {f.Button4, digit("4"), "4"},
        {f.Button5, digit("5"), "5"},
        {f.Button6, digit("6"), "6"},
        {f.Button7, digit("7"), "7"},
        {f.Button8, digit("8"), "8"},
        {f.Button9, digit("9"), "9"},
        {f.VirguleButton, calc(&Calculette::VirguleButtonClick), ",."},
        {f.ButtonNeg, calc(&Calculette::ButtonNegClick), ""},
        {f.NombrePiButton, calc(&Calculette::NombrePiButtonClick), ""},
        {f.NombrePhiButton, calc(&Calculette::NombrePhiButtonClick), ""},
        {f.ButtonAide, [this] { ButtonAideClick(); }, ""},
        {f.AboutButton, [this] { AboutButtonClick(); }, ""},
        {f.FermerButton, [this] { FermerButtonClick(); }, ""},
        {f.ButtonCancel, calc(&Calculette::RemiseAZeroTotale), " "},
        {f.RetourArriereButton, calc(&Calculette::RetourArriere), "\b"},
        {f.AdditionButton, operation(kCodeAddition), "+"},
        {f.SoustractionButton, operation(kCodeSoustraction), "-"},
        {f.MultiplicationButton, operation(kCodeMultiplication), "*X"},
        {f.DivisionButton, operation(kCodeDivision), "/"},
        {f.PourcentageButton, operation(kCodePourcentage), "%"},
        {f.RacineCarreeButton, operation(kCodeRacineCarree), ""},
        {f.PuissanceCarreeButton, operation(kCodePuissanceCarree), ""},
        {f.PuissanceCubeButton, operation(kCodeXPowerY), ""},
        {f.ResultatButton, [this] { m_calc.Operation(kCodeResultat, true); }, "=\r"},
        // A click on the button already down runs the redisplay again.
        {f.ButtonToutesDecimales, calc(&Calculette::AfficheResultat), ""},
        {f.ButtonLimiterADeuxDecimales, calc(&Calculette::AfficheResultat), ""},
        {f.ButtonLimiterAQuatreDecimales, calc(&Calculette::AfficheResultat), ""},
    };
    for (const auto& [button, handler, keys] : bindings) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
        for (const char* key = keys; *key; ++key)
            m_keys[QLatin1Char(*key)] = button;
    }
}

void TCalculetteMain::FormCreate()
{
    m_calc.RazEcran();
    CheminApplication();
    FichierAide = CheminAppli + kHelpFileName;
    HelpRouter::instance().setOnHelp([this](int context) { HelpChm(context); });
}

void TCalculetteMain::run(const std::function<void()>& handler)
{
    guarded(m_services.boxes, handler);
    // Once big blocks have raised glibc's mmap threshold, freed blocks of a
    // few megabytes stay in its heap: give them back when a long text has gone.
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
        // Not consumed: the display sees the key too, and ignores it.
        if (const std::optional<QChar> typed = typedCharacter(*static_cast<QKeyEvent*>(event)))
            AfficheClavier(*typed);
    }
    return QWidget::eventFilter(watched, event);
}

void TCalculetteMain::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(centredPosition(screen->virtualSize()));
        m_ui->Ecran->setFocus();
    }
    QWidget::showEvent(event);
}

QPoint TCalculetteMain::centredPosition(const QSize& desktop) const
{
    const QRect area(QPoint(0, 0), desktop);
    return centredFrame(frameGeometry().size(), area, area).topLeft();
}

void TCalculetteMain::CheminApplication() { CheminAppli = folderOfPath(executablePath()); }

void TCalculetteMain::HelpChm(int context)
{
    HtmlHelpA(nullptr, FichierAide, HH_HELP_CONTEXT, static_cast<std::uintptr_t>(context));
}

// X11 has no hidden application window: the main window owns the viewer.
void TCalculetteMain::ButtonAideClick() { HtmlHelpA(this, FichierAide, HH_HELP_CONTEXT, kHelpContext); }

void TCalculetteMain::AboutButtonClick()
{
    TAboutBox box(this, m_services);
    box.exec();
}

void TCalculetteMain::FermerButtonClick() { close(); }

// The display's text is kept here as the engine's bytes too, so that reading
// it and comparing with it cost no conversion of a long text.
std::string TCalculetteMain::text() const { return m_text; }

void TCalculetteMain::setText(const std::string& text)
{
    // The display keeps the text up to its first NUL.
    const std::string_view kept(text.data(), std::min(text.size(), text.find('\0')));
    if (kept == m_text)
        return;
    if (m_text.size() >= kLongText && kept.size() < kLongText)
        m_longTextGone = true;
    m_text.assign(kept);
    m_text.shrink_to_fit();  // a short text after a long one gives the long one's memory back
    m_ui->Ecran->setText(fromCp1252(m_text));
    m_calc.EcranChange();
}

void TCalculetteMain::moveCaretToEnd() { m_ui->Ecran->end(false); }

bool TCalculetteMain::deuxDecimalesDown() const { return m_ui->ButtonLimiterADeuxDecimales->isChecked(); }

bool TCalculetteMain::quatreDecimalesDown() const { return m_ui->ButtonLimiterAQuatreDecimales->isChecked(); }

std::string TCalculetteMain::Clipboard::text() const { return toCp1252(QGuiApplication::clipboard()->text()); }

void TCalculetteMain::Clipboard::setText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(fromCp1252(text));
}
