// SPDX-License-Identifier: MIT
// The x87 steps in portable code: MPFR rounds, the unit's own rules are written out here.
#include "engine/x87core.h"

#include <mpfr.h>

namespace x87core {
namespace {

static_assert(sizeof(unsigned long) == 8, "the significand passes through MPFR as an unsigned long");

constexpr std::uint16_t kInvalid = 0x0001;
constexpr std::uint16_t kDenormal = 0x0002;
constexpr std::uint16_t kZeroDivide = 0x0004;
constexpr std::uint16_t kOverflow = 0x0008;
constexpr std::uint16_t kUnderflow = 0x0010;
constexpr std::uint16_t kInexact = 0x0020;

constexpr std::uint16_t kSign = 0x8000;
constexpr int kFieldMax = 0x7FFF;
constexpr int kBias = 16383;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuiet = std::uint64_t{1} << 62;

// MPFR writes x = 0.1b... × 2^e: the smallest normal 2^-16382 has e = -16381, the largest
// finite value e = 16384.
constexpr mpfr_exp_t kNormalExp = -16381;
constexpr mpfr_exp_t kMaxExp = 16384;

// The unit denormalises a result in its register and rounds it where the precision control
// says, at bit 64 - p of the significand field: the denormal grid of precision p is
// 2^(-16382 - (p - 1)), not the 80-bit format's 2^-16445 below 64 bits. Its smallest step has
// the MPFR exponent -16380 - p (-16444 for 64 bits).
mpfr_exp_t denormalExp(int precision) noexcept { return -16380 - precision; }

// The result of an invalid operation: the negative quiet NaN with the top fraction bit alone.
constexpr ExtendedBits kIndefinite{0xFFFF, 0xC000000000000000};

// The operand classes as the unit tells them apart. A pseudo-denormal (field 0, top bit set)
// is a denormal operand of exponent -16382 like the others; an unnormal, a pseudo-infinity and
// a pseudo-NaN (top bit clear, field non-zero) are unsupported: an invalid operation.
enum class Class { Zero, Denormal, Normal, Infinity, QuietNaN, SignalingNaN, Unsupported };

Class classify(ExtendedBits r) noexcept
{
    const int field = r.signExponent & kFieldMax;
    const bool top = (r.significand & kTop) != 0;
    if (field == 0)
        return r.significand == 0 ? Class::Zero : Class::Denormal;
    if (!top)
        return Class::Unsupported;
    if (field < kFieldMax)
        return Class::Normal;
    if (r.significand == kTop)
        return Class::Infinity;
    return (r.significand & kQuiet) != 0 ? Class::QuietNaN : Class::SignalingNaN;
}

bool isNaN(Class c) noexcept { return c == Class::QuietNaN || c == Class::SignalingNaN; }
bool isNegative(ExtendedBits r) noexcept { return (r.signExponent & kSign) != 0; }
std::uint16_t signOf(bool negative) noexcept { return negative ? kSign : 0; }
ExtendedBits zero(bool negative) noexcept { return {signOf(negative), 0}; }
ExtendedBits infinity(bool negative) noexcept
{
    return {static_cast<std::uint16_t>(signOf(negative) | kFieldMax), kTop};
}
ExtendedBits quieted(ExtendedBits r) noexcept { return {r.signExponent, r.significand | kQuiet}; }

ExtendedBits invalid(Environment& env) noexcept
{
    env.status |= kInvalid;
    return kIndefinite;
}

// An unsupported operand or a NaN decides a one-operand step: the NaN comes back quiet, and a
// signalling one is an invalid operation too.
bool screened(Environment& env, ExtendedBits a, Class ca, ExtendedBits& out) noexcept
{
    if (ca == Class::Unsupported) {
        out = invalid(env);
        return true;
    }
    if (!isNaN(ca))
        return false;
    if (ca == Class::SignalingNaN)
        env.status |= kInvalid;
    out = quieted(a);
    return true;
}

// The x87's rule for two NaNs, which is not IEEE's (that leaves the choice open) nor SSE's
// (first operand): a quiet NaN goes before a signalling one; of two of a kind, the larger
// significand; of two significands alike, the positive one.
bool screened(Environment& env, ExtendedBits a, Class ca, ExtendedBits b, Class cb,
              ExtendedBits& out) noexcept
{
    if (ca == Class::Unsupported || cb == Class::Unsupported) {
        out = invalid(env);
        return true;
    }
    if (!(isNaN(ca) && isNaN(cb)))
        return screened(env, a, ca, out) || screened(env, b, cb, out);
    if (ca == Class::SignalingNaN || cb == Class::SignalingNaN)
        env.status |= kInvalid;
    if (ca != cb)
        out = quieted(ca == Class::QuietNaN ? a : b);
    else if (a.significand != b.significand)
        out = quieted(a.significand > b.significand ? a : b);
    else
        out = quieted(isNegative(a) ? b : a);
    return true;
}

int precisionOf(const Environment& env) noexcept
{
    switch ((env.control >> 8) & 3) {
    case 0: return 24;
    case 2: return 53;
    default: return 64;  // 3, and the reserved 1
    }
}

mpfr_rnd_t roundingOf(const Environment& env) noexcept
{
    switch ((env.control >> 10) & 3) {
    case 0: return MPFR_RNDN;
    case 1: return MPFR_RNDD;
    case 2: return MPFR_RNDU;
    default: return MPFR_RNDZ;
    }
}

// The MPFR numbers of one thread, made once: operands at 64 bits, the result at the step's
// precision, and wide ones for the transcendental steps before their one rounding.
struct Scratch {
    mpfr_t a, b, r, wide, wider;
    Scratch() noexcept
    {
        mpfr_inits2(64, a, b, r, static_cast<mpfr_ptr>(nullptr));
        mpfr_init2(wide, 192);
        mpfr_init2(wider, 256);
    }
    // MPFR keeps its constants (ln 2) and some working memory in caches of each thread: they
    // go with the thread's numbers.
    ~Scratch()
    {
        mpfr_clears(a, b, r, wide, wider, static_cast<mpfr_ptr>(nullptr));
        mpfr_free_cache();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};

Scratch& scratch() noexcept
{
    thread_local Scratch s;
    return s;
}

// A zero, denormal, normal or infinite register into m (64 bits): exact.
void load(mpfr_ptr m, ExtendedBits x) noexcept
{
    const bool negative = isNegative(x);
    switch (classify(x)) {
    case Class::Zero: mpfr_set_zero(m, negative ? -1 : 1); return;
    case Class::Infinity: mpfr_set_inf(m, negative ? -1 : 1); return;
    default: break;
    }
    const int field = x.signExponent & kFieldMax;
    // A denormal's field 0 stands for the exponent of field 1.
    mpfr_set_ui_2exp(m, x.significand, (field == 0 ? 1 : field) - kBias - 63, MPFR_RNDN);
    if (negative)
        mpfr_neg(m, m, MPFR_RNDN);
}

// m, a value of the x87 grid (at most 64 bits, in range or denormalised), as a register.
ExtendedBits store(mpfr_srcptr m) noexcept
{
    const bool negative = mpfr_signbit(m) != 0;
    if (mpfr_zero_p(m))
        return zero(negative);
    if (mpfr_inf_p(m))
        return infinity(negative);
    const mpfr_exp_t e = mpfr_get_exp(m);
    mpfr_t s;
    mpfr_init2(s, 64);
    mpfr_mul_2si(s, m, 64 - e, MPFR_RNDN);  // |s| in [2^63, 2^64): exact
    mpfr_abs(s, s, MPFR_RNDN);
    std::uint64_t significand = mpfr_get_ui(s, MPFR_RNDN);
    mpfr_clear(s);
    long field = static_cast<long>(e) + (kBias - 1);
    if (field <= 0) {
        significand >>= 1 - field;
        field = 0;
    }
    return {static_cast<std::uint16_t>(signOf(negative) | field), significand};
}

// The masked response to an overflow: infinity, or the largest value of the precision where
// the rounding goes toward zero.
ExtendedBits overflowed(Environment& env, bool negative, int precision, mpfr_rnd_t rnd) noexcept
{
    env.status |= kOverflow | kInexact;
    const bool toInfinity = rnd == MPFR_RNDN || (rnd == MPFR_RNDU && !negative) ||
                            (rnd == MPFR_RNDD && negative);
    if (toInfinity)
        return infinity(negative);
    return {static_cast<std::uint16_t>(signOf(negative) | (kFieldMax - 1)),
            ~std::uint64_t{0} << (64 - precision)};
}

// The result that compute(r, rnd) gives, rounded as the unit rounds: at `precision` bits with
// an unbounded exponent first, which decides overflow and tininess (the x87 tells tininess
// after rounding); a tiny result is then rounded again on the denormal grid, without double
// rounding since mpfr_subnormalize takes the first rounding's direction into account. A tiny
// result flags an underflow only when it is inexact (the masked response). alwaysInexact: the
// transcendental steps flag precision for any finite non-zero result, exact or not, as the
// unit does.
template <typename Compute>
ExtendedBits rounded(Environment& env, int precision, mpfr_rnd_t rnd, Compute compute,
                     bool alwaysInexact = false) noexcept
{
    mpfr_ptr r = scratch().r;
    mpfr_set_prec(r, precision);
    int inexact = compute(r, rnd);
    if (mpfr_zero_p(r) || mpfr_inf_p(r))
        return store(r);  // exact: a zero result, or an infinite operand's
    const mpfr_exp_t e = mpfr_get_exp(r);
    if (e > kMaxExp)
        return overflowed(env, mpfr_signbit(r) != 0, precision, rnd);
    const bool tiny = e < kNormalExp;
    if (tiny) {
        const mpfr_exp_t emin = mpfr_get_emin();
        const mpfr_exp_t emax = mpfr_get_emax();
        mpfr_set_emin(denormalExp(precision));
        mpfr_set_emax(kMaxExp);
        inexact = mpfr_check_range(r, inexact, rnd);
        inexact = mpfr_subnormalize(r, inexact, rnd);
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    if (inexact != 0 || alwaysInexact)
        env.status |= tiny ? (kUnderflow | kInexact) : kInexact;
    return store(r);
}

bool eitherDenormal(Class ca, Class cb) noexcept
{
    return ca == Class::Denormal || cb == Class::Denormal;
}

using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// FADD, FSUB, FMUL, FDIV once the operands are numbers: a denormal one is flagged, and MPFR
// gives zeros and infinities their IEEE signs, as the unit does.
ExtendedBits basic(Environment& env, ExtendedBits a, Class ca, ExtendedBits b, Class cb,
                   Binary op) noexcept
{
    if (eitherDenormal(ca, cb))
        env.status |= kDenormal;
    Scratch& s = scratch();
    load(s.a, a);
    load(s.b, b);
    return rounded(env, precisionOf(env), roundingOf(env),
                   [&](mpfr_ptr r, mpfr_rnd_t rnd) { return op(r, s.a, s.b, rnd); });
}

// The integral part of a finite scale factor, bounded: past 2^20 every register's product
// lies beyond either end of the range alike.
long scaleFactor(ExtendedBits k) noexcept
{
    const int field = k.signExponent & kFieldMax;
    const int power = field - kBias;
    long n = 0;
    if (power >= 20)
        n = 1L << 20;
    else if (power >= 0)
        n = static_cast<long>(k.significand >> (63 - power));
    return isNegative(k) ? -n : n;
}

} // namespace

ExtendedBits add(Environment& env, ExtendedBits a, ExtendedBits b) noexcept
{
    const Class ca = classify(a);
    const Class cb = classify(b);
    ExtendedBits out;
    if (screened(env, a, ca, b, cb, out))
        return out;
    if (ca == Class::Infinity && cb == Class::Infinity && isNegative(a) != isNegative(b))
        return invalid(env);
    return basic(env, a, ca, b, cb, mpfr_add);
}

ExtendedBits sub(Environment& env, ExtendedBits a, ExtendedBits b) noexcept
{
    const Class ca = classify(a);
    const Class cb = classify(b);
    ExtendedBits out;
    if (screened(env, a, ca, b, cb, out))
        return out;
    if (ca == Class::Infinity && cb == Class::Infinity && isNegative(a) == isNegative(b))
        return invalid(env);
    return basic(env, a, ca, b, cb, mpfr_sub);
}

ExtendedBits mul(Environment& env, ExtendedBits a, ExtendedBits b) noexcept
{
    const Class ca = classify(a);
    const Class cb = classify(b);
    ExtendedBits out;
    if (screened(env, a, ca, b, cb, out))
        return out;
    if ((ca == Class::Infinity && cb == Class::Zero) || (ca == Class::Zero && cb == Class::Infinity))
        return invalid(env);
    return basic(env, a, ca, b, cb, mpfr_mul);
}

ExtendedBits div(Environment& env, ExtendedBits a, ExtendedBits b) noexcept
{
    const Class ca = classify(a);
    const Class cb = classify(b);
    ExtendedBits out;
    if (screened(env, a, ca, b, cb, out))
        return out;
    if ((ca == Class::Zero && cb == Class::Zero) || (ca == Class::Infinity && cb == Class::Infinity))
        return invalid(env);
    // A finite non-zero dividend over zero: the zero-divide goes before the denormal operand.
    if (cb == Class::Zero && ca != Class::Infinity) {
        env.status |= kZeroDivide;
        return infinity(isNegative(a) != isNegative(b));
    }
    return basic(env, a, ca, b, cb, mpfr_div);
}

ExtendedBits sqrt(Environment& env, ExtendedBits a) noexcept
{
    const Class ca = classify(a);
    ExtendedBits out;
    if (screened(env, a, ca, out))
        return out;
    if (ca == Class::Zero)
        return a;  // sqrt(-0) = -0
    if (isNegative(a))
        return invalid(env);
    if (ca == Class::Denormal)
        env.status |= kDenormal;
    Scratch& s = scratch();
    load(s.a, a);
    return rounded(env, precisionOf(env), roundingOf(env),
                   [&](mpfr_ptr r, mpfr_rnd_t rnd) { return mpfr_sqrt(r, s.a, rnd); });
}

// The precision control does not apply here: the integer fits 64 bits whatever it is.
ExtendedBits roundToInteger(Environment& env, ExtendedBits a) noexcept
{
    const Class ca = classify(a);
    ExtendedBits out;
    if (screened(env, a, ca, out))
        return out;
    if (ca == Class::Zero || ca == Class::Infinity)
        return a;
    if (ca == Class::Denormal)
        env.status |= kDenormal;
    Scratch& s = scratch();
    load(s.a, a);
    mpfr_set_prec(s.r, 64);
    if (mpfr_rint(s.r, s.a, roundingOf(env)) != 0)
        env.status |= kInexact;
    return store(s.r);
}

// y log2 x, correctly rounded to 64 bits (the precision control does not apply): log2 x at 192
// bits, times y exactly, rounded once. Exact where x is a power of two and the product fits.
ExtendedBits yl2x(Environment& env, ExtendedBits x, ExtendedBits y) noexcept
{
    const Class cx = classify(x);
    const Class cy = classify(y);
    ExtendedBits out;
    if (screened(env, x, cx, y, cy, out))
        return out;
    const bool xNegative = isNegative(x) && cx != Class::Zero;
    if (xNegative)
        return invalid(env);
    if (cx == Class::Zero || cx == Class::Infinity) {
        // log2 0 = -inf (a division by zero for a finite y), log2 inf = +inf; times a zero y
        // either is invalid.
        if (cy == Class::Zero)
            return invalid(env);
        if (cx == Class::Zero && cy != Class::Infinity)
            env.status |= kZeroDivide;
        else if (cy == Class::Denormal)
            env.status |= kDenormal;
        return infinity(isNegative(y) != (cx == Class::Zero));
    }
    Scratch& s = scratch();
    load(s.a, x);
    load(s.b, y);
    if (cy == Class::Infinity && mpfr_cmp_ui(s.a, 1) == 0)
        return invalid(env);  // inf × log2 1
    if (eitherDenormal(cx, cy))
        env.status |= kDenormal;
    mpfr_log2(s.wide, s.a, MPFR_RNDN);
    mpfr_mul(s.wider, s.wide, s.b, MPFR_RNDN);  // 192 + 64 bits: exact
    return rounded(env, 64, roundingOf(env),
                   [&](mpfr_ptr r, mpfr_rnd_t rnd) { return mpfr_set(r, s.wider, rnd); }, true);
}

// 2^x - 1, correctly rounded to 64 bits: expm1(x ln 2) at 192 bits from x ln 2 at 256, so a tiny
// x keeps its relative accuracy. The unit defines the step for |x| <= 1 only; outside, this is
// the mathematical value.
ExtendedBits f2xm1(Environment& env, ExtendedBits x) noexcept
{
    const Class cx = classify(x);
    ExtendedBits out;
    if (screened(env, x, cx, out))
        return out;
    if (cx == Class::Zero)
        return x;
    if (cx == Class::Infinity)
        return isNegative(x) ? ExtendedBits{0xBFFF, kTop} : x;  // 2^-inf - 1 = -1
    if (cx == Class::Denormal)
        env.status |= kDenormal;
    Scratch& s = scratch();
    load(s.a, x);
    mpfr_const_log2(s.wider, MPFR_RNDN);
    mpfr_mul(s.wider, s.wider, s.a, MPFR_RNDN);
    mpfr_expm1(s.wide, s.wider, MPFR_RNDN);
    return rounded(env, 64, roundingOf(env),
                   [&](mpfr_ptr r, mpfr_rnd_t rnd) { return mpfr_set(r, s.wide, rnd); }, true);
}

// x × 2^trunc(k): exact unless it leaves the range (the precision control does not apply).
ExtendedBits scale(Environment& env, ExtendedBits x, ExtendedBits k) noexcept
{
    const Class cx = classify(x);
    const Class ck = classify(k);
    ExtendedBits out;
    if (screened(env, x, cx, k, ck, out))
        return out;
    if (ck == Class::Infinity) {
        // 0 × 2^inf and inf × 2^-inf are invalid; otherwise x's sign on an infinity or a zero.
        if (cx == (isNegative(k) ? Class::Infinity : Class::Zero))
            return invalid(env);
        if (cx == Class::Denormal)
            env.status |= kDenormal;
        return isNegative(k) ? zero(isNegative(x)) : infinity(isNegative(x));
    }
    if (eitherDenormal(cx, ck))
        env.status |= kDenormal;
    if (cx == Class::Zero || cx == Class::Infinity)
        return x;
    Scratch& s = scratch();
    load(s.a, x);
    const long n = scaleFactor(k);
    return rounded(env, 64, roundingOf(env),
                   [&](mpfr_ptr r, mpfr_rnd_t rnd) { return mpfr_mul_2si(r, s.a, n, rnd); });
}

// The constants are rounded by the rounding control alone, and raise no flag.
ExtendedBits loadLn2(const Environment& env) noexcept
{
    Scratch& s = scratch();
    mpfr_set_prec(s.r, 64);
    mpfr_const_log2(s.r, roundingOf(env));
    return store(s.r);
}

ExtendedBits loadLog2e(const Environment& env) noexcept
{
    Scratch& s = scratch();
    mpfr_const_log2(s.wider, MPFR_RNDN);
    mpfr_ui_div(s.wider, 1, s.wider, MPFR_RNDN);
    mpfr_set_prec(s.r, 64);
    mpfr_set(s.r, s.wider, roundingOf(env));
    return store(s.r);
}

} // namespace x87core
