// SPDX-License-Identifier: MIT
// TCalculetteMain: form set-up, handler wiring, key map, display port and the window's own handlers.
#include "ui/CalculetteVelmo.h"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "engine/separators.h"
#include "platform/cp1252.h"
#include "platform/executablepath.h"
#include "platform/helpviewer.h"
#include "ui/ReAbout.h"
#include "ui/guard.h"
#include "ui/helprouting.h"
#include "ui/speedbuttonstyle.h"
#include "ui_CalculetteVelmo.h"

namespace {

constexpr const char* kTagProperty = "Tag";
constexpr const char* kFontPixelSizeProperty = "fontPixelSize";
constexpr const char* kHelpFileName = "Orvane.chm";
constexpr int kClientWidth = 648;
constexpr int kClientHeight = 400;

} // namespace

TCalculetteMain::TCalculetteMain(MessageBoxService& boxes, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CalculetteVelmo>())
    , m_boxes(boxes)
    , m_calc(*this, *this, m_clipboard, boxes)
{
    m_ui->setupUi(this);
    applyFontPixelSizes();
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

    Ui::CalculetteVelmo& f = *m_ui;
    QAbstractButton* digits[] = {f.Button0, f.Button1, f.Button2, f.Button3, f.Button4,
                                 f.Button5, f.Button6, f.Button7, f.Button8, f.Button9};
    for (QAbstractButton* digit : digits) {
        bind(digit, [this, digit] { m_calc.PaveNumerique(digit->text().toStdString()); });
        m_keys[digit->text().at(0)] = digit;
    }
    bind(f.VirguleButton, [this] { m_calc.VirguleButtonClick(); });
    bind(f.ButtonNeg, [this] { m_calc.ButtonNegClick(); });
    bind(f.NombrePiButton, [this] { m_calc.NombrePiButtonClick(); });
    bind(f.NombrePhiButton, [this] { m_calc.NombrePhiButtonClick(); });
    bind(f.ButtonAide, [this] { ButtonAideClick(); });
    bind(f.AboutButton, [this] { AboutButtonClick(); });
    bind(f.FermerButton, [this] { FermerButtonClick(); });
    bind(f.ButtonCancel, [this] { m_calc.RemiseAZeroTotale(); });
    bind(f.RetourArriereButton, [this] { m_calc.RetourArriere(); });
    for (QAbstractButton* op : {f.AdditionButton, f.SoustractionButton, f.MultiplicationButton,
                                f.DivisionButton, f.PourcentageButton, f.RacineCarreeButton,
                                f.PuissanceCarreeButton, f.PuissanceCubeButton, f.ResultatButton})
        bind(op, [this, op] { operation(op); });
    // A click on the button already down runs the redisplay again.
    for (QAbstractButton* decimals :
         {f.ButtonToutesDecimales, f.ButtonLimiterADeuxDecimales, f.ButtonLimiterAQuatreDecimales})
        bind(decimals, [this] { m_calc.AfficheResultat(); });

    m_keys[QLatin1Char(',')] = f.VirguleButton;
    m_keys[QLatin1Char('.')] = f.VirguleButton;
    m_keys[QLatin1Char('+')] = f.AdditionButton;
    m_keys[QLatin1Char('-')] = f.SoustractionButton;
    m_keys[QLatin1Char('*')] = f.MultiplicationButton;
    m_keys[QLatin1Char('X')] = f.MultiplicationButton;
    m_keys[QLatin1Char('/')] = f.DivisionButton;
    m_keys[QLatin1Char('%')] = f.PourcentageButton;
    m_keys[QLatin1Char('=')] = f.ResultatButton;
    m_keys[QLatin1Char('\r')] = f.ResultatButton;
    m_keys[QLatin1Char('\b')] = f.RetourArriereButton;
    m_keys[QLatin1Char(' ')] = f.ButtonCancel;

    FormCreate();

    // Every typed character reaches the top-level window first and once.
    create();
    windowHandle()->installEventFilter(this);
}

TCalculetteMain::~TCalculetteMain() = default;

void TCalculetteMain::FormCreate()
{
    m_calc.RazEcran();
    CheminApplication();
    m_calc.Separateur = LocaleDecimalSeparator;
    FichierAide = CheminAppli + kHelpFileName;
    HelpRouter::instance().setOnHelp(
        [this](quint16 command, qint32 context, bool& callHelp) { return HelpChm(command, context, callHelp); });

    Ui::CalculetteVelmo& f = *m_ui;
    const std::pair<QAbstractButton*, int> codes[] = {
        {f.ButtonCancel, 0},
        {f.AdditionButton, kCodeAddition},
        {f.SoustractionButton, kCodeSoustraction},
        {f.MultiplicationButton, kCodeMultiplication},
        {f.DivisionButton, kCodeDivision},
        {f.PourcentageButton, kCodePourcentage},
        {f.RacineCarreeButton, kCodeRacineCarree},
        {f.PuissanceCarreeButton, kCodePuissanceCarree},
        {f.PuissanceCubeButton, kCodeXPowerY},
        {f.ResultatButton, kCodeResultat},
    };
    for (const auto& [button, code] : codes)
        button->setProperty(kTagProperty, code);
}

// The form stores character heights in pixels, which Designer's font
// property cannot hold.
void TCalculetteMain::applyFontPixelSizes()
{
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* w : widgets) {
        const QVariant size = w->property(kFontPixelSizeProperty);
        if (!size.isValid())
            continue;
        QFont font = w->font();
        font.setPixelSize(size.toInt());
        w->setFont(font);
    }
}

void TCalculetteMain::bind(QAbstractButton* button, std::function<void()> handler)
{
    m_handlers[button] = handler;
    connect(button, &QAbstractButton::clicked, this, [this, button] { runButton(button); });
}

void TCalculetteMain::run(const std::function<void()>& handler) { guarded(m_boxes, handler); }

void TCalculetteMain::runButton(QAbstractButton* button)
{
    const auto it = m_handlers.find(button);
    if (it != m_handlers.end())
        run(it->second);
}

void TCalculetteMain::operation(QAbstractButton* sender)
{
    m_calc.Operation(sender->property(kTagProperty).toInt(), sender == m_ui->ResultatButton);
}

void TCalculetteMain::AfficheClavier(QChar key)
{
    const auto it = m_keys.find(key);
    if (it != m_keys.end())
        runButton(it->second);
}

bool TCalculetteMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // With Ctrl or Alt held only control characters are typed (Ctrl+H is
        // a backspace); Ctrl+1 types nothing. Not consumed: the display sees
        // the key too, and ignores it.
        const bool chord = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (typed.size() == 1 && !(chord && typed.at(0).isPrint()))
            AfficheClavier(typed.at(0));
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

QPoint TCalculetteMain::centredPosition(const QSize& desktop)
{
    return {std::max(0, (desktop.width() - kClientWidth) / 2), std::max(0, (desktop.height() - kClientHeight) / 2)};
}

void TCalculetteMain::CheminApplication() { CheminAppli = folderOfPath(executablePath()); }

bool TCalculetteMain::HelpChm(quint16 command, qint32 context, bool& callHelp)
{
    if (command == HELP_CONTEXT) {
        HtmlHelpA(nullptr, FichierAide, HH_HELP_CONTEXT, static_cast<std::uintptr_t>(context));
        callHelp = false;
    } else {
        callHelp = true;
    }
    return true;
}

// X11 has no hidden application window: the main window owns the viewer.
void TCalculetteMain::ButtonAideClick() { HtmlHelpA(this, FichierAide, HH_HELP_CONTEXT, kHelpContext); }

void TCalculetteMain::AboutButtonClick()
{
    TAboutBox box(this);
    box.exec();
}

void TCalculetteMain::FermerButtonClick() { close(); }

std::string TCalculetteMain::text() const { return toCp1252(m_ui->Ecran->text()); }

void TCalculetteMain::setText(const std::string& text)
{
    if (text == this->text())
        return;
    m_ui->Ecran->setText(fromCp1252(text));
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
