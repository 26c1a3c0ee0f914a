// SPDX-License-Identifier: MIT
// Which prepared picture is drawn at a device pixel ratio: the rules, in one place.
#pragma once

#include <iterator>
#include <span>

#include "screenfactors.h"

namespace picturefactor {

// The rule for every picture with variants for denser screens (the skin at each screen factor,
// the about box's calculator at 1x and 2x, the window icon's and the operators' pictures by
// their size): of the variants, coarsest first, the first that is held and fine enough, or else
// the finest held; none when none is held. A variant is scaled down to the screen, never up
// unless none is fine enough.
template <typename Variants, typename Held, typename FineEnough>
auto variantFor(Variants& variants, Held held, FineEnough fineEnough) -> decltype(&*std::begin(variants))
{
    decltype(&*std::begin(variants)) finest = nullptr;
    for (auto& variant : variants) {
        if (!held(variant))
            continue;
        if (fineEnough(variant))
            return &variant;
        finest = &variant;
    }
    return finest;
}

// The factor whose variant is drawn at ratio, of factors ascending (the screen factors by
// default), each held.
inline double factorFor(double ratio, std::span<const double> factors = screenfactors::kFactors)
{
    const double* factor = variantFor(factors, [](double) { return true; }, [&](double f) { return f >= ratio; });
    return factor ? *factor : 1.0;
}

// Pictures that are a drawing made for one ratio's pixels are drawn as prepared only at that very
// ratio, and drawn anew at any other: the speed buttons' faces (found by the exact ratio in their
// resource path, ui/buttonface.h) and the stop icon (the toolkit's bitmap, made for 1x). Scaled,
// they would not be what the style draws for that ratio.
inline bool drawnAsPrepared(double preparedFor, double ratio) { return preparedFor == ratio; }

} // namespace picturefactor
