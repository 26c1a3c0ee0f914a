// SPDX-License-Identifier: MIT
// The calculator's display entry handlers and its operation cycle.
#include "engine/calculette.h"

#include "engine/conversion.h"
#include "engine/errors.h"
#include "engine/fpenv.h"
#include "engine/power.h"
#include "engine/separators.h"

namespace {

// Turns key presses into edits of the display text and into a two-operand calculation. Entry
// handlers change only that text; an operator key parses it into Nombre1 or Nombre2, and
// PremierSaisi and SecondSaisi record which operands are held. Operateur is the operation waiting
// for its second operand, so a key usually runs the previous operator and then stores its own.
// Results go back to the display as formatted text, and EcranAVider makes the next digit or
// separator start a new number.
constexpr int kPrecision = 18;

} // namespace

Calculette::Calculette(DisplayPort& display, DecimalsButtons& decimals, ClipboardPort& clipboard,
                       MessageBoxService& boxes)
    : Separateur(LocaleDecimalSeparator)
    , m_display(display)
    , m_decimals(decimals)
    , m_clipboard(clipboard)
    , m_boxes(boxes)
{
}

// The digit caption is found by distance from Key::Digit0, so Digit0 to Digit9 must stay
// contiguous and in order in the enum. Only Equals passes true, which ends the calculation.
void Calculette::press(Key key)
{
    static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    switch (key) {
    case Key::Separator: VirguleButtonClick(); return;
    case Key::Negate: ButtonNegClick(); return;
    case Key::Pi: NombrePiButtonClick(); return;
    case Key::Phi: NombrePhiButtonClick(); return;
    case Key::Add: Operation(kCodeAddition, false); return;
    case Key::Subtract: Operation(kCodeSoustraction, false); return;
    case Key::Multiply: Operation(kCodeMultiplication, false); return;
    case Key::Divide: Operation(kCodeDivision, false); return;
    case Key::Percent: Operation(kCodePourcentage, false); return;
    case Key::SquareRoot: Operation(kCodeRacineCarree, false); return;
    case Key::Square: Operation(kCodePuissanceCarree, false); return;
    case Key::Power: Operation(kCodeXPowerY, false); return;
    case Key::Equals: Operation(kCodeResultat, true); return;
    case Key::Clear: RemiseAZeroTotale(); return;
    case Key::Backspace: RetourArriere(); return;
    // A click on the button already down runs the redisplay again.
    case Key::TwoDecimals:
    case Key::FourDecimals:
    case Key::AllDecimals: AfficheResultat(); return;
    case Key::Copy: PopUpCopierClick(); return;
    case Key::Paste: PopUpCollerClick(); return;
    case Key::Digit0: case Key::Digit1: case Key::Digit2: case Key::Digit3: case Key::Digit4:
    case Key::Digit5: case Key::Digit6: case Key::Digit7: case Key::Digit8: case Key::Digit9:
        PaveNumerique(kDigits[static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::Digit0)]);
        return;
    }
}

void Calculette::RazEcran() { m_display.setText("0"); }

// Lets a result or first operand stay visible after an operator key until a new number is begun.
// Clearing the flag keeps the second digit from wiping the first.
void Calculette::ViderEcran()
{
    if (EcranAVider == 1)
        RazEcran();
    EcranAVider = 0;
}

// Leaves Resultat and EcranAVider alone: after "=", a decimals button can still reformat the
// result, and the next digit still replaces it.
void Calculette::RazVariables()
{
    Nombre1 = 0;
    Nombre2 = 0;
    PremierSaisi = 0;
    SecondSaisi = 0;
    Operateur = 0;
}

// Removes every leading "0" that is followed by a digit, in one pass: a
// pasted run of a million zeros costs one scan and one nested call, not a
// million recursive ones. "-05" is left alone: only the first place counts.
void Calculette::EcranChange()
{
    // setText here makes the port call this handler again. The nested call ends at once, because
    // neither "0" nor the trimmed text has a zero left to remove.
    std::string text = m_display.text();
    if (text.empty()) {
        RazEcran();
        return;
    }
    m_display.moveCaretToEnd();
    std::size_t zeros = 0;
    // "007" counts two zeros and becomes "7"; "000" keeps its last zero, and "0,5" is unchanged
    // because a separator follows the zero.
    while (zeros + 1 < text.size() && text[zeros] == '0' && IsChiffre(text[zeros + 1]))
        ++zeros;
    if (zeros > 0)
        m_display.setText(text.substr(zeros));
}

// Appending to "0" gives text such as "07", which EcranChange then reduces to "7".
void Calculette::PaveNumerique(std::string_view caption)
{
    ViderEcran();
    m_display.setText(m_display.text().append(caption));
}

void Calculette::VirguleButtonClick()
{
    // Clearing first means that a separator typed after an operator gives "0," instead of
    // extending or being refused by the old number.
    ViderEcran();
    std::string text = m_display.text();
    if (text.find(Separateur) != std::string::npos)
        return;
    m_display.setText(text + Separateur);
}

// Works on the shown text without calling ViderEcran, so a displayed result can be negated and
// then used as an operand.
void Calculette::ButtonNegClick()
{
    std::string text = m_display.text();
    if (!text.empty() && text[0] == '0')
        return;
    if (!text.empty() && text[0] == '-')
        text.erase(0, 1);
    else
        text.insert(0, 1, '-');
    m_display.setText(text);
}

void Calculette::RetourArriere()
{
    std::string text = m_display.text();
    // Removing the last character would leave an empty display, so a single character becomes "0".
    if (text.size() > 1)
        text.pop_back();
    else
        text.assign(1, '0');
    m_display.setText(text);
}

void Calculette::RemiseAZeroTotale()
{
    // RazVariables does not clear Resultat, and a non-zero one would be shown again by the next
    // decimals button.
    Resultat = 0;
    RazVariables();
    RazEcran();
}

void Calculette::NombrePiButtonClick() { enterConstant('3', "14", "1416", "14159"); }

void Calculette::NombrePhiButtonClick() { enterConstant('1', "61", "6180", "61803"); }

// Entered text, not a formatted result: the 4-decimals form keeps its trailing zero.
void Calculette::enterConstant(char integer, const char* twoDecimals, const char* fourDecimals,
                               const char* allDecimals)
{
    const char* decimals = allDecimals;
    switch (modeDecimales()) {
    case ModeDecimales::Deux: decimals = twoDecimals; break;
    case ModeDecimales::Quatre: decimals = fourDecimals; break;
    case ModeDecimales::Toutes: break;
    }
    // Replaces the whole entry but leaves EcranAVider as it is: after an operator key, a digit
    // typed next starts a new number instead of extending the constant.
    m_display.setText(std::string(1, integer) + Separateur + decimals);
}

void Calculette::PopUpCopierClick() { m_clipboard.setText(m_display.text()); }

// The text is not parsed here; if it is no number, EConvertError comes when an operator key reads
// it.
void Calculette::PopUpCollerClick() { m_display.setText(m_clipboard.text()); }

ModeDecimales Calculette::modeDecimales() const
{
    if (m_decimals.deuxDecimalesDown())
        return ModeDecimales::Deux;
    if (m_decimals.quatreDecimalesDown())
        return ModeDecimales::Quatre;
    return ModeDecimales::Toutes;
}

void Calculette::Operation(int code, bool isResultatButton)
{
    std::uint8_t saved = 0;
    // Set before any parsing, so even if the text is refused the next digit starts afresh.
    EcranAVider = 1;
    if (PremierSaisi == 1)
        SaisirNombre2();
    if (PremierSaisi == 0) {
        SaisirNombre1();
        AttribuerOperateur(code);
    }
    // Reached with "=" pressed first, or with the next operator after that. "5 =" shows 5 and
    // keeps it as first operand; typing 7 and "+" then makes 7 the value carried on.
    if (Operateur == kCodeResultat) {
        Resultat = NeRienCalculer(Nombre1, Nombre2);
        AffichageResultat(Resultat);
    }
    // These need one operand, so "9" and the root key complete in a single press.
    if (Operateur == kCodeRacineCarree || Operateur == kCodePuissanceCarree)
        SecondSaisi = 1;
    // The waiting operator is set aside while the percentage runs. For "200 + 10 %", Resultat and
    // Nombre2 become 20, "+" is restored with Nombre1 still 200, and "=" then gives 220.
    if (code == kCodePourcentage) {
        saved = Operateur;
        Operateur = kCodePourcentage;
        // With no second operand, as in "50 %", there is nothing to take a percentage of: the
        // calculation is dropped and zero shown.
        if (Nombre2 == 0) {
            RazVariables();
            Resultat = 0;
            AffichageResultat(0);
            return;
        }
    }
    // Only an invalid operation is answered here; overflow and division by
    // zero leave with SecondSaisi = 1 and the operands untouched, so "="
    // retries the same operation.
    try {
        // "2 +" stops here, waiting for the second number.
        if (SecondSaisi != 1)
            return;
        runRoutine();
        // Must follow runRoutine, which dispatches on the old operator. In "2 + 3 ×" the sum 5 is
        // computed first, then "×" is stored with 5 as Nombre1.
        AttribuerOperateur(code);
        if (Operateur == kCodePourcentage) {
            Nombre2 = Resultat;
            Operateur = saved;
        } else {
            Nombre1 = Resultat;
        }
        SecondSaisi = 0;
        if (Operateur != kCodePourcentage)
            AffichageResultat(Resultat);
        // After this reset the next operator reads its first operand from the display, rounded as
        // shown. With two decimals, "1 ÷ 3 =" then "× 3 =" gives 0,99, while the chain "1 ÷ 3 × 3
        // =" keeps the full quotient and gives 1,00.
        if (isResultatButton || Operateur == kCodeRacineCarree || Operateur == kCodePuissanceCarree)
            RazVariables();
    } catch (const EInvalidOp&) {
        Erreur1();
    }
}

void Calculette::runRoutine()
{
    // A routine that throws leaves Resultat at its previous value, since the assignment never
    // happens.
    switch (Operateur) {
    case kCodeResultat: break;  // Resultat keeps its value
    case kCodeAddition: Resultat = Additionner(Nombre1, Nombre2); break;
    case kCodeSoustraction: Resultat = Soustraire(Nombre1, Nombre2); break;
    case kCodeMultiplication: Resultat = Multiplier(Nombre1, Nombre2); break;
    case kCodeDivision: Resultat = Diviser(Nombre1, Nombre2); break;
    case kCodePourcentage: Pourcentage(Nombre1, Nombre2); break;
    case kCodeRacineCarree: Resultat = RacineCarree(Nombre1, Nombre2); break;
    case kCodePuissanceCarree: Resultat = PuissanceCarree(Nombre1, Nombre2); break;
    case kCodeXPowerY: Resultat = XPowerY(Nombre1, Nombre2); break;
    default: break;  // no button carries another code
    }
}

void Calculette::SaisirNombre1()
{
    // Parsing comes before the flag, so a refused text does not count as an entered operand.
    Nombre1 = ParseNumber(m_display.text());
    PremierSaisi = 1;
}

void Calculette::SaisirNombre2()
{
    Nombre2 = ParseNumber(m_display.text());
    SecondSaisi = 1;
}

void Calculette::AttribuerOperateur(int code) { Operateur = static_cast<std::uint8_t>(code & 0xFF); }

void Calculette::AffichageResultat(Extended x)
{
    std::string text;
    switch (modeDecimales()) {
    case ModeDecimales::Deux: text = FormatFixed(x, kPrecision, 2); break;
    case ModeDecimales::Quatre: text = FormatFixed(x, kPrecision, 4); break;
    case ModeDecimales::Toutes:
        text = FormatFixed(x, kPrecision, 18);
        // The exponent form carries no padding zeros to trim.
        if (text.find('E') == std::string::npos) {
            // The separator stops the loop, so "100,000000000000000000" loses only its decimals
            // and ends as "100". Trimming an exponent form would turn "1E20" into "1E2".
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == Separateur)
                text.pop_back();
        }
        break;
    }
    m_display.setText(text);
}

void Calculette::AfficheResultat()
{
    // Formats the stored value rather than the rounded text, so going from two decimals back to
    // all of them recovers the hidden digits.
    if (Resultat != 0)
        AffichageResultat(Resultat);
    else
        AffichageResultat(ParseNumber(m_display.text()));
}

void Calculette::Erreur1()
{
    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // would be read as part of it.
    m_boxes.show("Entr\xE9" "e de la fonction incorrecte", "Calculette", MessageIcon::Warning);
    Resultat = 0;
    RazVariables();
    EcranAVider = 1;
}

Extended Calculette::NeRienCalculer(Extended n1, Extended n2) { return n2 != 0 ? n2 : n1; }

Extended Calculette::Additionner(Extended n1, Extended n2) { return fpu::add(n1, n2); }

Extended Calculette::Soustraire(Extended n1, Extended n2) { return fpu::sub(n1, n2); }

Extended Calculette::Multiplier(Extended n1, Extended n2) { return fpu::mul(n1, n2); }

// A zero divisor is a division by zero, 0 / 0 included; a zero dividend
// with a non-zero divisor gives +0 whatever the signs.
Extended Calculette::Diviser(Extended n1, Extended n2)
{
    if (n2 == 0)
        throw EZeroDivide();
    if (n1 == 0)
        return 0;
    return fpu::div(n1, n2);
}

void Calculette::Pourcentage(Extended n1, Extended n2)
{
    // Multiplies first: 200 and 10 give 2000, then 20.
    const Extended value = fpu::div(fpu::mul(n1, n2), 100);
    Resultat = value;
    AffichageResultat(Resultat);
}

// The "::" is needed: inside the class the plain name finds this two-parameter member instead of
// the global function.
Extended Calculette::RacineCarree(Extended n1, Extended) { return ::RacineCarree(n1); }

Extended Calculette::PuissanceCarree(Extended n1, Extended) { return fpu::mul(n1, n1); }

Extended Calculette::XPowerY(Extended n1, Extended n2) { return Puissance(n1, n2); }
