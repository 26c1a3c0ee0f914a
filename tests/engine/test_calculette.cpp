// SPDX-License-Identifier: MIT
// The calculator driven key by key: display entry, the operation cycle, errors and pasted junk.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/errors.h"
#include "calculette_harness.h"
#include "support/rowname.h"

namespace {

using rowname::PrintTo;

// Feeds key sequences to a calculator held by CalculetteHarness and compares the display, the
// warning boxes and the exception that escapes. A table covers what one sequence shows; separate
// tests then look at the calculator's own fields after a fault, since these decide whether "=" can
// be retried or "C" is needed. Others cover the clipboard, the caret and how often the display is
// updated. The last test leaves the calculator out and drives DisplayPort through a small subclass
// that throws on demand.
enum class Raises { Nothing, Convert, ZeroDivide, Overflow };

// One row of the table: keys are separated by blanks, and a row that gives only three texts
// expects no box and no exception.
struct KeysCase {
    const char* name;
    const char* keys;
    const char* display;
    int warnings = 0;  // "Entrée de la fonction incorrecte" boxes
    Raises raises = Raises::Nothing;
};

// Expected displays with ',' as separator, all decimals unless a "d2"/"d4" key says otherwise.
const KeysCase kKeysCases[] = {
    // Entry and normalisation.
    {"LeadingZerosGo", "0 0 7", "7"},
    {"ZeroThenSeparator", "0 ,", "0,"},
    {"SecondSeparatorIgnored", "5 , ,", "5,"},
    {"SeparatorAnywhereIgnored", "5 , 2 ,", "5,2"},
    {"NegOnZero", "neg", "0"},
    {"NegOnZeroFraction", "paste=0,25 neg", "0,25"},
    {"NegOnZeroSeparator", "0 , neg", "0,"},
    {"NegTwice", "1 2 neg", "-12"},
    {"NegBack", "1 2 neg neg", "12"},
    {"BackspaceLastCharacter", "5 bs", "0"},
    {"BackspaceLeavesSign", "5 neg bs", "-"},
    {"BackspaceLongText", "1 2 3 4 bs", "123"},
    {"SeparatorAfterOperator", "5 + ,", "0,"},
    {"PiTwoDecimals", "d2 pi", "3,14"},
    {"PiAllDecimals", "pi", "3,14159"},
    {"PhiFourDecimals", "d4 phi", "1,6180"},
    {"PhiTwoDecimals", "d2 phi", "1,61"},
    {"ConstantReplacedByNextDigit", "5 + pi 2", "2"},
    {"ConstantTakenAsOperand", "1 + pi =", "4,14159"},
    {"PasteEmpty", "paste=", "0"},
    {"PasteLeadingZeros", "paste=0012", "12"},
    {"PasteZeroBeforeSeparatorKept", "paste=00,5", "0,5"},
    {"PasteSignedZerosKept", "paste=-05", "-05"},
    {"PasteJunkShown", "paste=abc", "abc"},
    // The cycle.
    {"Addition", "2 + 3 =", "5"},
    {"ChainShowsPending", "2 + 3 +", "5"},
    {"Chain", "2 + 3 + 4 =", "9"},
    {"Subtraction", "1 0 - 4 =", "6"},
    {"ZeroDividend", "0 / 5 =", "0"},
    {"NegativeZeroDividend", "0 neg / 5 neg =", "0"},
    {"Power", "2 pow 1 0 =", "1024"},
    {"Square", "3 sq", "9"},
    {"Root", "9 sqrt", "3"},
    {"RootFinishesPending", "2 + 9 sqrt", "11"},
    {"RootAfterIdleEquals", "9 = sqrt", "9"},
    {"PercentShows", "2 0 0 + 1 0 %", "20"},
    {"PercentThenEquals", "2 0 0 + 1 0 % =", "220"},
    {"PercentOfProduct", "2 0 0 * 1 0 % =", "4000"},
    {"PercentFirst", "5 0 %", "0"},
    {"EqualsFresh", "=", "0"},
    {"EqualsAlone", "5 =", "5"},
    {"EqualsThenOperator", "5 = +", "5"},
    {"EqualsKeepsFirstOperand", "5 = + 1 =", "6"},
    {"OperatorTwice", "5 + +", "10"},
    {"OperatorChangedShows", "5 + *", "10"},
    {"OperatorChanged", "5 + * 2 =", "20"},
    {"ThirdTwoDecimals", "1 / 3 = d2", "0,33"},
    {"ThirdAllDecimalsAgain", "1 / 3 = d2 dall", "0,333333333333333333"},
    {"TenThirdsTrimmed", "1 0 / 3 =", "3,33333333333333333"},
    {"HalfTrimmed", "1 / 2 =", "0,5"},
    {"FiveTwoDecimals", "5 = d2", "5,00"},
    // A decimals button reformats the display, and digits are then appended to it.
    {"DigitsAfterReformat", "d2 1", "0,001"},
    {"LastResultReformatted", "2 + 3 = 7 d4", "5,0000"},
    {"TypedReformattedAfterClear", "2 + 3 = C 7 d2", "7,00"},
    {"ExponentFormUntrimmed", "paste=1E20 + 0 =", "1E20"},
    {"DecimalsAgainReformats", "d2 paste=1,5 d2", "1,50"},
    // Errors.
    {"RootOfNegative", "4 neg sqrt", "-4", 1},
    {"NextDigitReplacesAfterWarning", "4 neg sqrt 7", "7", 1},
    {"NegativeBaseFraction", "8 neg pow 0 , 5 =", "0,5", 1},
    {"PasteJunkFails", "paste=abc +", "abc", 0, Raises::Convert},
    {"DecimalsOnJunkFails", "paste=abc d2", "abc", 0, Raises::Convert},
    {"DivideByZero", "7 / 0 =", "0", 0, Raises::ZeroDivide},
    {"ZeroByZero", "0 / 0 =", "0", 0, Raises::ZeroDivide},
    {"ZeroBaseNegativePower", "0 pow 1 neg =", "-1", 0, Raises::ZeroDivide},
    {"AdditionOverflow", "paste=1E4932 + paste=1E4932 =", "1E4932", 0, Raises::Overflow},
    {"SquareOverflow", "paste=1E3000 sq", "1E3000", 0, Raises::Overflow},
    {"UnderflowIsZero", "paste=1E-4000 * paste=1E-4000 =", "0"},
};

class KeysTest : public testing::TestWithParam<KeysCase> {};

// An exception ends the run at the failing key, so the display compared is the one left at that
// moment: "7 / 0 =" still shows the divisor "0". Comparing the exception kind afterwards also
// catches a row that should have thrown and did not.
TEST_P(KeysTest, ShowsAndReports)
{
    const KeysCase& c = GetParam();
    CalculetteHarness h;
    Raises raised = Raises::Nothing;
    try {
        h.run(c.keys);
    } catch (const EConvertError&) {
        raised = Raises::Convert;
    } catch (const EZeroDivide&) {
        raised = Raises::ZeroDivide;
    } catch (const EOverflow&) {
        raised = Raises::Overflow;
    }
    EXPECT_EQ(h.shown(), c.display);
    EXPECT_EQ(raised, c.raises);
    ASSERT_EQ(static_cast<int>(h.boxes.shown.size()), c.warnings);
    for (const RecordingBoxes::Box& box : h.boxes.shown) {
        // The literal is split because a hex escape takes in as many hex digits as follow it:
        // unsplit, the "e" after \xE9 would become part of the escape.
        EXPECT_EQ(box.text, "Entr\xE9" "e de la fonction incorrecte");
        EXPECT_EQ(box.caption, "Calculette");
        EXPECT_EQ(box.icon, MessageIcon::Warning);
    }
}

// The last argument makes the test names, which GoogleTest wants unique within the suite.
INSTANTIATE_TEST_SUITE_P(Table, KeysTest, testing::ValuesIn(kKeysCases), rowname::of<KeysCase>);

TEST(CalculetteTest, WarningResetsTheCalculation)
{
    CalculetteHarness h;
    h.run("5 + 4 neg sqrt");  // finishes 5 + (-4) = 1, no root taken
    EXPECT_EQ(h.shown(), "1");
    h.run("2 + 4 neg");
    h.run("=");
    h.run("C 4 neg sqrt");
    // Boxes add up over all the runs above, so a count of 1 also proves that the first "sqrt",
    // which only finished the addition, gave no warning.
    ASSERT_EQ(h.boxes.shown.size(), 1u);
    EXPECT_EQ(h.calc.Resultat, 0);
    EXPECT_EQ(h.calc.PremierSaisi, 0);
    EXPECT_EQ(h.calc.Operateur, 0);
    // The refused "-4" stays on the display, but the next digit replaces it instead of being
    // appended.
    EXPECT_EQ(h.calc.EcranAVider, 1);
}

// Separateur is the locale's decimal separator when the calculator was made;
// a later change of the process-wide value does not reach the display entry.
TEST(CalculetteTest, SeparatorIsTheOneOfCreation)
{
    // The harness must be made before the second separator pair, so that the calculator has
    // already copied ','. Destruction runs the other way round and undoes the two settings in
    // nested order.
    CalculetteHarness h;
    const ScopedSeparators later('.', ',');
    h.run("1 , 5");
    EXPECT_EQ(h.calc.Separateur, ',');
    EXPECT_EQ(h.shown(), "1,5");
}

// 1E4932 fits the extended type but twice that does not, so the addition overflows after both
// operands were taken. SecondSaisi and the operator stay set and no result is stored, which is
// what lets a second "=" work.
TEST(CalculetteTest, UncaughtFaultLeavesTheOperationForRetry)
{
    CalculetteHarness h;
    h.run("paste=1E4932 + paste=1E4932");
    EXPECT_THROW(h.press("="), EOverflow);
    EXPECT_EQ(h.calc.SecondSaisi, 1);
    EXPECT_EQ(h.calc.Operateur, kCodeAddition);
    EXPECT_EQ(h.calc.Resultat, 0);
    // "=" retries with the display's number; a number that fits succeeds.
    h.run("paste=1");
    EXPECT_NO_THROW(h.press("="));
    // 1E4932 + 1 is still far beyond 18 digits, so the sum appears in exponent form.
    EXPECT_NE(h.shown().find('E'), std::string::npos);
}

// As with the overflow, the fault leaves the operation pending with 7 as first operand. "C" has to
// drop it, or the following "1 + 1 =" would start from the old division.
TEST(CalculetteTest, DivisionByZeroStateAndClear)
{
    CalculetteHarness h;
    h.run("7 / 0");
    EXPECT_THROW(h.press("="), EZeroDivide);
    EXPECT_EQ(h.calc.SecondSaisi, 1);
    EXPECT_EQ(h.calc.Operateur, kCodeDivision);
    EXPECT_EQ(h.calc.Nombre1, 7);
    h.run("C 1 + 1 =");
    EXPECT_EQ(h.shown(), "2");
}

// Here the fault comes while the second operand is being read, so SecondSaisi stays 0, unlike
// after an overflow or a division by zero. The first operand and the operator survive.
TEST(CalculetteTest, ConversionErrorChangesOnlyTheClearFlag)
{
    CalculetteHarness h;
    h.run("5 + 1");
    h.run("paste=12a");
    // Checked before "=" so that the 1 found afterwards is known to come from the failed key.
    EXPECT_EQ(h.calc.EcranAVider, 0);
    try {
        h.press("=");
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'12a' n'est pas une valeur en virgule flottante correcte");
    }
    EXPECT_EQ(h.calc.EcranAVider, 1);
    EXPECT_EQ(h.calc.PremierSaisi, 1);
    EXPECT_EQ(h.calc.SecondSaisi, 0);
    EXPECT_EQ(h.calc.Operateur, kCodeAddition);
    EXPECT_EQ(h.calc.Nombre1, 5);
    EXPECT_EQ(h.shown(), "12a");
}

TEST(CalculetteTest, CopyAndPasteUseTheWholeText)
{
    CalculetteHarness h;
    h.run("1 2 , 5 copy");
    EXPECT_EQ(h.clipboard, "12,5");
    const std::string big(100000, '7');
    h.clipboard = big;
    h.calc.PopUpCollerClick();
    EXPECT_EQ(h.shown(), big);
    // Emptied first, so that the text found afterwards can only come from the copy.
    h.clipboard.clear();
    h.calc.PopUpCopierClick();
    EXPECT_EQ(h.clipboard, big);
    h.press("bs");
    EXPECT_EQ(h.shown().size(), big.size() - 1);
}

TEST(CalculetteTest, EveryChangeLeavesTheCaretAtTheEnd)
{
    CalculetteHarness h;
    // One harness serves the whole loop and each step continues from the last: "1" then "2 ,"
    // gives "12,". "paste=0042" matters because the correction shortens the text to "42", and a
    // caret placed for the longer text would lie beyond its end.
    for (const char* keys : {"1", "2 ,", "neg", "bs", "+ 3 =", "paste=0042", "pi", "C"}) {
        SCOPED_TRACE(keys);
        h.run(keys);
        EXPECT_EQ(h.display.caret(), h.shown().size());
    }
}

// The display shows each key's final text once, whatever the calculator
// corrected on the way («01» becomes «1», «00» becomes «0» again).
TEST(CalculetteTest, EachKeyShowsItsFinalTextOnce)
{
    const struct {
        const char* keys;
        // One update per key, even where the text ends up as it was: "0" typed on "0" still counts
        // as 1.
        std::size_t shown;
    } cases[] = {{"1", 1}, {"0", 1}, {"1 0", 2}, {"paste=0007", 1}, {"paste=", 1}, {"5 C", 2}};
    for (const auto& [keys, shown] : cases) {
        SCOPED_TRACE(keys);
        CalculetteHarness h;
        // Read after construction, so that updates made while the calculator is set up are not
        // counted.
        const std::size_t before = h.display.shownCount();
        h.run(keys);
        EXPECT_EQ(h.display.shownCount() - before, shown);
    }
}

TEST(CalculetteTest, PastedJunkNeverBreaksTheState)
{
    // A million zeros then 5, a 5000-digit number, NULs and bytes above 127.
    const std::string zeros = std::string(1000000, '0') + "5";
    CalculetteHarness h;
    h.clipboard = zeros;
    h.calc.PopUpCollerClick();
    EXPECT_EQ(h.shown(), "5");

    // "=" must reject each of these as a conversion error, including the 5000 nines, which
    // overflow while being read but do not surface as EOverflow.
    const std::string inputs[] = {std::string(5000, '9'), "\xE9\xFF\x80",
                                  std::string(1000000, ' '), "--5", "+"};
    for (const std::string& junk : inputs) {
        SCOPED_TRACE(junk.substr(0, 20));
        CalculetteHarness j;
        j.run("4 +");
        j.clipboard = junk;
        j.calc.PopUpCollerClick();
        EXPECT_THROW(j.press("="), EConvertError);
        EXPECT_EQ(j.calc.Nombre1, 4);
        EXPECT_EQ(j.calc.Operateur, kCodeAddition);
        // "C" comes first because 4 + is still pending; without it the new keys would continue
        // that addition.
        j.run("C 2 + 2 =");
        EXPECT_EQ(j.shown(), "4");
    }

    // A NUL ends the text: what follows it is neither shown nor read.
    CalculetteHarness n;
    n.run("4 +");
    // The length 3 is needed because a plain literal would stop at the NUL, and the split keeps
    // "\0" and "2" from being read as one octal escape.
    n.clipboard = std::string("1\0" "2", 3);
    n.calc.PopUpCollerClick();
    EXPECT_EQ(n.shown(), "1");
    n.press("=");
    // 4 + 1; had the "2" been read as well, the sum would be 16.
    EXPECT_EQ(n.shown(), "5");
}

}  // namespace

// Memory running out in the middle of a change, while the calculator corrects it (a nested
// change) or while the screen takes it, brings the text before the change back: the
// calculator and the screen never hold different texts.
TEST(DisplayPortTest, MemoryRunningOutKeepsTheTextBefore)
{
    // Stands in for calculator and screen at once: changed() corrects "007" to "7" by a nested
    // setText, whose own call of changed() finds nothing to correct and ends the recursion.
    struct Port : DisplayPort {
        std::string screen;
        bool failInChange = false;
        bool failOnScreen = false;
        void moveCaretToEnd() override {}
        void changed() override
        {
            if (text() == "007") {
                setText("7");
                // Thrown after the nested change is complete, so going back must reach past "7" to
                // the text before the outer change.
                if (failInChange)
                    throw std::bad_alloc();
            }
        }
        void shown(const std::string& text) override
        {
            // Fails before the assignment, so screen keeps what it last took.
            if (failOnScreen)
                throw std::bad_alloc();
            screen = text;
        }
    };
    for (const bool inChange : {true, false}) {
        SCOPED_TRACE(inChange ? "in the calculator's correction" : "on the screen");
        Port port;
        port.setText("15");
        // Armed only once "15" is in place, one failure point per pass.
        port.failInChange = inChange;
        port.failOnScreen = !inChange;
        EXPECT_THROW(port.setText("007"), std::bad_alloc);
        EXPECT_EQ(port.text(), "15");
        EXPECT_EQ(port.screen, "15");
        // Repeating the same change without failures shows that the aborted one does not block
        // later changes.
        port.failInChange = port.failOnScreen = false;
        port.setText("007");
        EXPECT_EQ(port.text(), "7");
        EXPECT_EQ(port.screen, "7");
    }
}
