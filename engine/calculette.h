// SPDX-License-Identifier: MIT
// The calculator: its registers and flags, the display entry handlers and the operation cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/ports.h"

enum class ModeDecimales { Toutes, Deux, Quatre };

// Operator codes: Operateur holds one, and Operation is given the pressed key's.
enum OperatorCode : std::uint8_t {
    kCodeResultat = 0,
    kCodeAddition = 1,
    kCodeSoustraction = 2,
    kCodeMultiplication = 3,
    kCodeDivision = 4,
    kCodePourcentage = 5,
    kCodeRacineCarree = 6,
    kCodePuissanceCarree = 7,
    kCodeXPowerY = 8,
};

// The calculator's keys, one for each of its buttons and popup commands; the
// decimals keys tell that their button has just been pressed down.
enum class Key : std::uint8_t {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Separator, Negate, Pi, Phi,
    Add, Subtract, Multiply, Divide, Percent, SquareRoot, Square, Power, Equals,
    Clear, Backspace,
    TwoDecimals, FourDecimals, AllDecimals,
    Copy, Paste,
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Paste) + 1;

// The calculator reads and writes numbers only through the display port.
// Handlers run one at a time; a handler that throws leaves the state as it was
// when the error arose (the window shows the error and goes on).
class Calculette {
public:
    // Separateur is copied from LocaleDecimalSeparator here, once.
    Calculette(DisplayPort& display, DecimalsButtons& decimals, ClipboardPort& clipboard,
               MessageBoxService& boxes);

    // State, flags holding 0 or 1 only.
    std::uint8_t PremierSaisi = 0;
    std::uint8_t SecondSaisi = 0;
    std::uint8_t EcranAVider = 0;
    char Separateur;
    std::uint8_t Operateur = 0;
    Extended Nombre1 = 0;
    Extended Nombre2 = 0;
    Extended Resultat = 0;

    // Runs the handler of key. Throws as Operation does for the operator keys.
    void press(Key key);

    // Display entry. None of these throws.
    void RazEcran();
    void ViderEcran();
    void RazVariables();
    static bool IsChiffre(char c) noexcept { return c >= '0' && c <= '9'; }
    void EcranChange();  // run by the display port after every change
    void PaveNumerique(std::string_view caption);  // caption "0" ... "9"
    void VirguleButtonClick();
    void ButtonNegClick();
    void RetourArriere();
    void RemiseAZeroTotale();
    void NombrePiButtonClick();
    void NombrePhiButtonClick();
    void PopUpCopierClick();
    void PopUpCollerClick();

    // The operation cycle. code is the pressed key's operator code; isResultatButton
    // tells whether it is the "=" button itself. Throws EConvertError when the
    // display is no number, EOverflow or EZeroDivide from the routines;
    // EInvalidOp is answered by Erreur1.
    void Operation(int code, bool isResultatButton);
    void SaisirNombre1();
    void SaisirNombre2();
    void AttribuerOperateur(int code);
    void AffichageResultat(Extended x);
    void AfficheResultat();  // a decimals button was clicked
    void Erreur1();

    ModeDecimales modeDecimales() const;

    // The routines of the operator codes, Nombre1 first.
    static Extended NeRienCalculer(Extended n1, Extended n2);
    static Extended Additionner(Extended n1, Extended n2);
    static Extended Soustraire(Extended n1, Extended n2);
    static Extended Multiplier(Extended n1, Extended n2);
    static Extended Diviser(Extended n1, Extended n2);
    void Pourcentage(Extended n1, Extended n2);  // stores and shows Resultat itself
    static Extended RacineCarree(Extended n1, Extended n2);
    static Extended PuissanceCarree(Extended n1, Extended n2);
    static Extended XPowerY(Extended n1, Extended n2);

private:
    void runRoutine();
    void enterConstant(char integer, const char* twoDecimals, const char* fourDecimals, const char* allDecimals);

    DisplayPort& m_display;
    DecimalsButtons& m_decimals;
    ClipboardPort& m_clipboard;
    MessageBoxService& m_boxes;
};
