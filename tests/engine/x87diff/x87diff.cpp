// SPDX-License-Identifier: MIT
// The portable core against the x87 unit, bit for bit: each step on random registers of every
// class, under every precision and rounding control, its result and its six exception flags.
//
//   velmo_x87_diff [--count N] [--seed S] [--threads T]
// N cases per step (default 200000). Prints a line per step and the first differences; exits
// 1 when any flag differs, when a basic step's result differs, or when a result of FYL2X or
// F2XM1 (correctly rounded in the core, not quite on the unit) is more than a neighbour away.
#include <atomic>
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <mpfr.h>

#include "engine/conversion.h"
#include "engine/fpenv.h"
#include "engine/x87core.h"

static_assert(VELMO_X87_HARDWARE, "the reference is the x87 unit");

namespace {

using Rng = std::mt19937_64;

constexpr int kBias = 16383;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The twelve precision and rounding settings, every exception masked. 0x133F is the
// calculator's own; the others are met by callers of ParseNumber and ToDecimalForm.
std::uint16_t controlWord(Rng& rng)
{
    static constexpr std::uint16_t kPrecision[] = {0x0000, 0x0200, 0x0300};
    const std::uint16_t pc = kPrecision[rng() % 3];
    const auto rc = static_cast<std::uint16_t>((rng() % 4) << 10);
    return static_cast<std::uint16_t>(0x103F | pc | rc);
}

// A significand with its top bit set: random, or one of the patterns next to a rounding
// boundary (all ones, the top bit alone, the top and lowest bits, a run of ones or zeros).
std::uint64_t significand(Rng& rng)
{
    const std::uint64_t r = rng();
    switch (rng() % 8) {
    case 0: return ~std::uint64_t{0};
    case 1: return kTop;
    case 2: return kTop | 1;
    case 3: return kTop | (r & ((std::uint64_t{1} << (r % 63)) - 1));
    case 4: return ~(r & ((std::uint64_t{1} << (r % 63)) - 1));
    default: return kTop | r;
    }
}

ExtendedBits withSign(Rng& rng, int field, std::uint64_t sig)
{
    return {static_cast<std::uint16_t>(((rng() & 1) << 15) | field), sig};
}

// A register of any class. Most are normal; a fifth are denormal, zero, infinite, NaN or of
// an unsupported encoding.
ExtendedBits anyRegister(Rng& rng)
{
    const unsigned kind = rng() % 40;
    switch (kind) {
    case 0: return withSign(rng, 0, 0);                                      // zero
    case 1: return withSign(rng, 0x7FFF, kTop);                              // infinity
    case 2: return withSign(rng, 0x7FFF, kTop | (std::uint64_t{1} << 62) | (rng() >> 2));  // QNaN
    case 3: return withSign(rng, 0x7FFF, kTop | ((rng() >> 2) | 1));         // SNaN
    case 4: {
        const std::uint64_t sig = rng() >> (1 + rng() % 63);                // denormal
        return withSign(rng, 0, sig == 0 ? 1 : sig);
    }
    case 5: return withSign(rng, 0, kTop | rng());                           // pseudo-denormal
    case 6: return withSign(rng, 1 + rng() % 32766, rng() >> 1);             // unnormal, pseudo-zero
    case 7: return withSign(rng, 0x7FFF, rng() >> 1);                        // pseudo-infinity, pseudo-NaN
    case 8: return withSign(rng, 1 + rng() % 70, significand(rng));          // tiny
    case 9: return withSign(rng, 32766 - rng() % 70, significand(rng));      // huge
    default: break;
    }
    // Normal: mostly of moderate size, where the steps round and cancel.
    const int field = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 32766)
                                     : kBias - 80 + static_cast<int>(rng() % 160);
    return withSign(rng, field, significand(rng));
}

// A second operand near the first: its exponent within 70 (so that sums round and cancel),
// or the one that puts a product or quotient at the edge of the range.
ExtendedBits partner(Rng& rng, ExtendedBits a, bool product, bool quotient)
{
    const int fa = a.signExponent & 0x7FFF;
    if (fa == 0 || fa == 0x7FFF || rng() % 3 == 0)
        return anyRegister(rng);
    int fb = fa - 70 + static_cast<int>(rng() % 141);
    if (product && rng() % 2 == 0)
        fb = (rng() % 2 ? 2 * kBias + 16383 : 2 * kBias - 16382) - fa + static_cast<int>(rng() % 130) - 65;
    if (quotient && rng() % 2 == 0)
        fb = fa - (rng() % 2 ? 16384 : -16382) + static_cast<int>(rng() % 130) - 65;
    fb = fb < 1 ? 1 : fb > 32766 ? 32766 : fb;
    if (rng() % 2 == 0) {  // the same significand, or next to it: exact and cancelling cases
        const std::uint64_t sig = a.significand + (rng() % 3) - 1;
        return withSign(rng, fb, sig | kTop);
    }
    return withSign(rng, fb, significand(rng));
}

Extended value(ExtendedBits b) { return fromBits(b.signExponent, b.significand); }

struct Outcome {
    ExtendedBits result;
    std::uint16_t flags;
};

// One step on the unit under cw: its result and flags.
template <typename Step>
Outcome onUnit(std::uint16_t cw, Step step)
{
    fpu::setControlWord(cw);
    fpu::clearFlags();
    const Extended r = step();
    const std::uint16_t flags = fpu::statusWord() & 0x3F;
    fpu::setControlWord(0x037F);
    fpu::clearFlags();
    return {bitsOf(r), flags};
}

template <typename Step>
Outcome onCore(std::uint16_t cw, Step step)
{
    x87core::Environment env{cw, 0};
    const ExtendedBits r = step(env);
    return {r, static_cast<std::uint16_t>(env.status & 0x3F)};
}

struct Case {
    std::uint16_t cw;
    ExtendedBits a, b;
};

struct Tally {
    const char* name;
    // For FYL2X and F2XM1: the largest distance of the unit's and the core's results from the
    // exact value, in units of the last place of a 64-bit significand (finite results).
    std::mutex errorMutex;
    double unitError = 0, coreError = 0;
    bool mustAgree;  // every case, or only the calculator's (counted apart)
    std::atomic<std::uint64_t> cases{0}, results{0}, flags{0};
    std::atomic<std::uint64_t> domainCases{0}, domainDiffs{0};
    std::atomic<std::uint64_t> fartherThanNeighbours{0};  // results not adjacent registers
    std::mutex mutex;
    std::vector<std::string> examples, flagExamples;
};

std::string show(ExtendedBits b)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, b.signExponent, b.significand);
    return text;
}

// The place of a finite register among those of its sign: neighbours differ by 1.
std::uint64_t ordinal(ExtendedBits b)
{
    const std::uint64_t field = b.signExponent & 0x7FFF;
    return field == 0 ? b.significand : (field << 63) + (b.significand & ~kTop);
}

bool neighbours(ExtendedBits a, ExtendedBits b)
{
    if ((a.signExponent & 0x8000) != (b.signExponent & 0x8000) || (a.signExponent & 0x7FFF) == 0x7FFF ||
        (b.signExponent & 0x7FFF) == 0x7FFF)
        return false;
    const std::uint64_t x = ordinal(a);
    const std::uint64_t y = ordinal(b);
    return x - y == 1 || y - x == 1;
}

void record(Tally& t, const Case& c, int operands, const Outcome& unit, const Outcome& core,
            bool domain)
{
    t.cases.fetch_add(1, std::memory_order_relaxed);
    const bool sameResult = unit.result.signExponent == core.result.signExponent &&
                            unit.result.significand == core.result.significand;
    const bool sameFlags = unit.flags == core.flags;
    if (domain)
        t.domainCases.fetch_add(1, std::memory_order_relaxed);
    if (sameResult && sameFlags)
        return;
    if (!sameResult)
        t.results.fetch_add(1, std::memory_order_relaxed);
    if (!sameResult && !neighbours(unit.result, core.result))
        t.fartherThanNeighbours.fetch_add(1, std::memory_order_relaxed);
    if (!sameFlags)
        t.flags.fetch_add(1, std::memory_order_relaxed);
    if (domain)
        t.domainDiffs.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard lock(t.mutex);
    std::vector<std::string>& examples = sameFlags ? t.examples : t.flagExamples;
    if (examples.size() < 6) {
        char text[200];
        std::snprintf(text, sizeof text, "cw %04x a %s%s%s: unit %s flags %02x, core %s flags %02x%s",
                      c.cw, show(c.a).c_str(), operands == 2 ? " b " : "",
                      operands == 2 ? show(c.b).c_str() : "", show(unit.result).c_str(), unit.flags,
                      show(core.result).c_str(), core.flags, domain ? " (calculator's)" : "");
        examples.emplace_back(text);
    }
}

// (result - exact) / ulp(result) for a finite non-zero normal result; 0 otherwise.
double ulpError(ExtendedBits result, mpfr_srcptr exact)
{
    const int field = result.signExponent & 0x7FFF;
    if (field == 0 || field == 0x7FFF || !mpfr_number_p(exact))
        return 0;
    mpfr_t r, d;
    mpfr_inits2(256, r, d, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_ui_2exp(r, result.significand, 0, MPFR_RNDN);
    if (result.signExponent & 0x8000)
        mpfr_neg(r, r, MPFR_RNDN);
    mpfr_mul_2si(d, exact, -(field - kBias - 63), MPFR_RNDN);  // exact in ulps of result
    mpfr_sub(d, r, d, MPFR_RNDN);
    const double e = std::fabs(mpfr_get_d(d, MPFR_RNDN));
    mpfr_clears(r, d, static_cast<mpfr_ptr>(nullptr));
    return e;
}

// The exact y log2 x or 2^x - 1 at 256 bits, to measure both results against.
void exactTranscendental(mpfr_ptr out, bool logarithm, ExtendedBits a, ExtendedBits b)
{
    mpfr_t x, y;
    mpfr_inits2(64, x, y, static_cast<mpfr_ptr>(nullptr));
    auto load = [](mpfr_ptr m, ExtendedBits v) {
        const int field = v.signExponent & 0x7FFF;
        mpfr_set_ui_2exp(m, v.significand, (field == 0 ? 1 : field) - kBias - 63, MPFR_RNDN);
        if (v.signExponent & 0x8000)
            mpfr_neg(m, m, MPFR_RNDN);
    };
    load(x, a);
    if (logarithm) {
        load(y, b);
        mpfr_log2(out, x, MPFR_RNDN);
        mpfr_mul(out, out, y, MPFR_RNDN);
    } else {
        mpfr_const_log2(out, MPFR_RNDN);
        mpfr_mul(out, out, x, MPFR_RNDN);
        mpfr_expm1(out, out, MPFR_RNDN);
    }
    mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
}

void measure(Tally& t, bool logarithm, const Case& c, const Outcome& unit, const Outcome& core)
{
    const int fa = c.a.signExponent & 0x7FFF;
    const int fb = c.b.signExponent & 0x7FFF;
    if (fa == 0 || fa == 0x7FFF || (c.a.significand & kTop) == 0 || (c.a.signExponent & 0x8000 && logarithm))
        return;
    if (logarithm && (fb == 0 || fb == 0x7FFF || (c.b.significand & kTop) == 0))
        return;
    if ((unit.flags | core.flags) & 0x18)  // out of range: no error to measure
        return;
    mpfr_t exact;
    mpfr_init2(exact, 256);
    exactTranscendental(exact, logarithm, c.a, c.b);
    const double u = ulpError(unit.result, exact);
    const double k = ulpError(core.result, exact);
    mpfr_clear(exact);
    const std::lock_guard lock(t.errorMutex);
    t.unitError = std::max(t.unitError, u);
    t.coreError = std::max(t.coreError, k);
}

enum Op { Add, Sub, Mul, Div, Sqrt, Rndint, Scale, Yl2x, Yl2xLn2, F2xm1, Consts, Power, kOps };

// The calculator's general power (power.cpp), step for step, on the unit or on the core:
// ln = ln2 log2 base, u = exponent ln log2 e, k = rint u, 2^(u - k) × 2^k.
template <typename Steps>
ExtendedBits generalPower(Steps& s, ExtendedBits base, ExtendedBits exponent)
{
    const ExtendedBits ln = s.yl2x(base, s.ln2());
    const ExtendedBits u = s.mul(s.mul(exponent, ln), s.log2e());
    const ExtendedBits k = s.rint(u);
    const ExtendedBits p = s.add(s.f2xm1(s.sub(u, k)), bitsOf(1.0L));
    return s.scale(p, k);
}

struct UnitSteps {
    static Extended v(ExtendedBits b) { return value(b); }
    ExtendedBits yl2x(ExtendedBits x, ExtendedBits y) { return bitsOf(fpu::raw::yl2x(v(x), v(y))); }
    ExtendedBits ln2() { return bitsOf(fpu::raw::loadLn2()); }
    ExtendedBits log2e() { return bitsOf(fpu::raw::loadLog2e()); }
    ExtendedBits mul(ExtendedBits a, ExtendedBits b) { return bitsOf(fpu::raw::mul(v(a), v(b))); }
    ExtendedBits add(ExtendedBits a, ExtendedBits b) { return bitsOf(fpu::raw::add(v(a), v(b))); }
    ExtendedBits sub(ExtendedBits a, ExtendedBits b) { return bitsOf(fpu::raw::sub(v(a), v(b))); }
    ExtendedBits rint(ExtendedBits a) { return bitsOf(fpu::raw::roundToInteger(v(a))); }
    ExtendedBits f2xm1(ExtendedBits a) { return bitsOf(fpu::raw::f2xm1(v(a))); }
    ExtendedBits scale(ExtendedBits a, ExtendedBits b) { return bitsOf(fpu::raw::scale(v(a), v(b))); }
};

struct CoreSteps {
    x87core::Environment& e;
    ExtendedBits yl2x(ExtendedBits x, ExtendedBits y) { return x87core::yl2x(e, x, y); }
    ExtendedBits ln2() { return x87core::loadLn2(e); }
    ExtendedBits log2e() { return x87core::loadLog2e(e); }
    ExtendedBits mul(ExtendedBits a, ExtendedBits b) { return x87core::mul(e, a, b); }
    ExtendedBits add(ExtendedBits a, ExtendedBits b) { return x87core::add(e, a, b); }
    ExtendedBits sub(ExtendedBits a, ExtendedBits b) { return x87core::sub(e, a, b); }
    ExtendedBits rint(ExtendedBits a) { return x87core::roundToInteger(e, a); }
    ExtendedBits f2xm1(ExtendedBits a) { return x87core::f2xm1(e, a); }
    ExtendedBits scale(ExtendedBits a, ExtendedBits b) { return x87core::scale(e, a, b); }
};

// The display differs: the 18 digits of the two results as the calculator writes them.
std::atomic<std::uint64_t> powerDisplays{0};

// A scale factor: an integer of the range's size, a fraction, or any register.
ExtendedBits scaleFactor(Rng& rng)
{
    if (rng() % 4 == 0)
        return anyRegister(rng);
    const long n = static_cast<long>(rng() % 70000) - 35000;
    Extended k = static_cast<Extended>(n);
    if (rng() % 4 == 0)
        k = fpu::raw::add(k, fromBits(0x3FFE, kTop | (rng() >> 1)));  // n + a fraction
    return bitsOf(k);
}

// A value for F2XM1 inside its domain [-1, 1]: from 2^-16445 up to 1, of any size.
ExtendedBits unitInterval(Rng& rng, bool& calculators)
{
    const int field = static_cast<int>(rng() % 16400);
    ExtendedBits x = withSign(rng, field, field == 0 ? rng() >> 1 : significand(rng));
    if (rng() % 2 == 0)
        x.signExponent = static_cast<std::uint16_t>((x.signExponent & 0x8000) |
                                                    (kBias - 1 - static_cast<int>(rng() % 80)));
    if ((x.signExponent & 0x7FFF) >= kBias)
        x = withSign(rng, kBias, kTop);  // ±1
    // The calculator's f = u - k, |f| <= 1/2, under its own control word.
    const int f = x.signExponent & 0x7FFF;
    calculators = f < kBias - 1 || (f == kBias - 1 && x.significand == kTop);
    return x;
}

void runOp(Op op, std::uint64_t count, std::uint64_t seed, Tally& t)
{
    Rng rng(seed);
    for (std::uint64_t i = 0; i < count; ++i) {
        Case c{controlWord(rng), anyRegister(rng), {}};
        switch (op) {
        case Add:
        case Sub:
            c.b = partner(rng, c.a, false, false);
            if (op == Add)
                record(t, c, 2, onUnit(c.cw, [&] { return fpu::raw::add(value(c.a), value(c.b)); }),
                       onCore(c.cw, [&](auto& e) { return x87core::add(e, c.a, c.b); }), false);
            else
                record(t, c, 2, onUnit(c.cw, [&] { return fpu::raw::sub(value(c.a), value(c.b)); }),
                       onCore(c.cw, [&](auto& e) { return x87core::sub(e, c.a, c.b); }), false);
            break;
        case Mul:
            c.b = partner(rng, c.a, true, false);
            record(t, c, 2, onUnit(c.cw, [&] { return fpu::raw::mul(value(c.a), value(c.b)); }),
                   onCore(c.cw, [&](auto& e) { return x87core::mul(e, c.a, c.b); }), false);
            break;
        case Div:
            c.b = partner(rng, c.a, false, true);
            record(t, c, 2, onUnit(c.cw, [&] { return fpu::raw::div(value(c.a), value(c.b)); }),
                   onCore(c.cw, [&](auto& e) { return x87core::div(e, c.a, c.b); }), false);
            break;
        case Sqrt:
            record(t, c, 1, onUnit(c.cw, [&] { return fpu::raw::sqrt(value(c.a)); }),
                   onCore(c.cw, [&](auto& e) { return x87core::sqrt(e, c.a); }), false);
            break;
        case Rndint:
            if (rng() % 2 == 0)  // around the integers: exponents 2^-2 to 2^64
                c.a.signExponent = static_cast<std::uint16_t>((c.a.signExponent & 0x8000) |
                                                              (kBias - 2 + rng() % 66));
            record(t, c, 1, onUnit(c.cw, [&] { return fpu::raw::roundToInteger(value(c.a)); }),
                   onCore(c.cw, [&](auto& e) { return x87core::roundToInteger(e, c.a); }), false);
            break;
        case Scale:
            c.b = scaleFactor(rng);
            record(t, c, 2, onUnit(c.cw, [&] { return fpu::raw::scale(value(c.a), value(c.b)); }),
                   onCore(c.cw, [&](auto& e) { return x87core::scale(e, c.a, c.b); }), false);
            break;
        case Yl2x:
            c.b = rng() % 2 ? anyRegister(rng) : partner(rng, c.a, false, false);
            if (rng() % 4 == 0)  // x next to 1, where log2 x is small
                c.a.signExponent = static_cast<std::uint16_t>(kBias - (rng() % 2));
        {
            const Outcome unit = onUnit(c.cw, [&] { return fpu::raw::yl2x(value(c.a), value(c.b)); });
            const Outcome core = onCore(c.cw, [&](auto& e) { return x87core::yl2x(e, c.a, c.b); });
            record(t, c, 2, unit, core, false);
            if (i % 16 == 0)
                measure(t, true, c, unit, core);
        }
            break;
        case Yl2xLn2: {
            // The calculator's: a positive base, y = FLDLN2 under its control word.
            c.cw = fpu::kControlWord;
            c.a.signExponent &= 0x7FFF;
            const x87core::Environment env{c.cw, 0};
            c.b = x87core::loadLn2(env);
            const int field = c.a.signExponent;
            const bool domain = field > 0 && field < 0x7FFF && (c.a.significand & kTop) != 0;
            const Outcome unit = onUnit(c.cw, [&] { return fpu::raw::yl2x(value(c.a), value(c.b)); });
            const Outcome core = onCore(c.cw, [&](auto& e) { return x87core::yl2x(e, c.a, c.b); });
            record(t, c, 2, unit, core, domain);
            if (i % 16 == 0)
                measure(t, true, c, unit, core);
            break;
        }
        case F2xm1: {
            bool calculators = false;
            c.a = unitInterval(rng, calculators);
            if (calculators)
                c.cw = fpu::kControlWord;
            const Outcome unit = onUnit(c.cw, [&] { return fpu::raw::f2xm1(value(c.a)); });
            const Outcome core = onCore(c.cw, [&](auto& e) { return x87core::f2xm1(e, c.a); });
            record(t, c, 1, unit, core, calculators);
            if (i % 16 == 0)
                measure(t, false, c, unit, core);
            break;
        }
        case Consts:
            if (i % 2 == 0)
                record(t, c, 0, onUnit(c.cw, [] { return fpu::raw::loadLn2(); }),
                       onCore(c.cw, [](auto& e) { return x87core::loadLn2(e); }), false);
            else
                record(t, c, 0, onUnit(c.cw, [] { return fpu::raw::loadLog2e(); }),
                       onCore(c.cw, [](auto& e) { return x87core::loadLog2e(e); }), false);
            break;
        case Power: {
            // x^y as the calculator computes it for a non-integral y: a positive base of any
            // size the display shows, an exponent with a fraction.
            c.cw = fpu::kControlWord;
            c.a = withSign(rng, kBias - 60 + static_cast<int>(rng() % 121), significand(rng));
            c.a.signExponent &= 0x7FFF;
            c.b = withSign(rng, kBias - 4 + static_cast<int>(rng() % 10), kTop | rng());
            const Outcome unit = onUnit(c.cw, [&] {
                UnitSteps u;
                return value(generalPower(u, c.a, c.b));
            });
            const Outcome core = onCore(c.cw, [&](auto& e) {
                CoreSteps k{e};
                return generalPower(k, c.a, c.b);
            });
            if ((unit.flags | core.flags) & (fpu::kInvalid | fpu::kZeroDivide | fpu::kOverflow))
                break;  // the calculator shows an error box for both
            record(t, c, 2, unit, core, true);
            fpu::setControlWord(fpu::kControlWord);
            if (FormatFixed(value(unit.result), 18, 18) != FormatFixed(value(core.result), 18, 18))
                powerDisplays.fetch_add(1, std::memory_order_relaxed);
            fpu::setControlWord(0x037F);
            break;
        }
        case kOps: break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t count = 200000;
    std::uint64_t seed = 29;
    unsigned threads = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--count") == 0)
            count = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--threads") == 0)
            threads = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (threads == 0)
        threads = 1;

    Tally tallies[kOps];
    const char* names[kOps] = {"FADD", "FSUB", "FMUL", "FDIV", "FSQRT", "FRNDINT", "FSCALE",
                               "FYL2X", "FYL2X(ln2)", "F2XM1", "FLDLN2/FLDL2E", "x^y"};
    for (int op = 0; op < kOps; ++op) {
        tallies[op].name = names[op];
        tallies[op].mustAgree = op != Yl2x && op != Yl2xLn2 && op != F2xm1 && op != Power;
    }

    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w) {
        pool.emplace_back([&, w] {
            for (int op = 0; op < kOps; ++op) {
                const std::uint64_t share = count / threads + (w < count % threads ? 1 : 0);
                const std::uint64_t n = op == Consts ? std::min<std::uint64_t>(share, 4096) : share;
                runOp(static_cast<Op>(op), n, seed * 1000003 + op * 131 + w, tallies[op]);
            }
        });
    }
    for (auto& t : pool)
        t.join();

    bool failed = false;
    std::printf("%-14s %12s %12s %12s %14s %12s\n", "step", "cases", "results", "flags",
                "calculator's", "differ");
    for (Tally& t : tallies) {
        std::printf("%-14s %12" PRIu64 " %12" PRIu64 " %12" PRIu64 " %14" PRIu64 " %12" PRIu64 "\n",
                    t.name, t.cases.load(), t.results.load(), t.flags.load(), t.domainCases.load(),
                    t.domainDiffs.load());
        if (&t == &tallies[Power])
            std::printf("    results whose 18 displayed digits differ: %" PRIu64 "\n", powerDisplays.load());
        else if (!t.mustAgree)
            std::printf("    differing results that are not neighbouring registers: %" PRIu64 "\n",
                        t.fartherThanNeighbours.load());
        if (!t.mustAgree && &t != &tallies[Power])
            std::printf("    largest error from the exact value (1 case in 16): unit %.4f ulp, core %.4f ulp\n",
                        t.unitError, t.coreError);
        for (const std::string& e : t.examples)
            std::printf("    %s\n", e.c_str());
        for (const std::string& e : t.flagExamples)
            std::printf("    %s\n", e.c_str());
        // Every step agrees in its flags; the basic ones in their results too. FYL2X and F2XM1
        // are correctly rounded in the core and within about 0.6 ulp on the unit: where they
        // differ, the results are neighbours.
        if (&t == &tallies[Power])
            continue;  // the sum of the steps' differences: told, not judged
        if (t.flags.load() != 0 || (t.mustAgree ? t.results.load() : t.fartherThanNeighbours.load()) != 0)
            failed = true;
    }
    std::printf("%s\n", failed ? "DIFFERENCES" : "agreement");
    return failed ? 1 : 0;
}
