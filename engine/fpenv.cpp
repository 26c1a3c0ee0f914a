// SPDX-License-Identifier: MIT
// Start-up and error reset of the x87 unit, and the one place that turns flags into errors.
#include "engine/fpenv.h"

#include "engine/errors.h"

namespace fpu {

void initialise() noexcept
{
    clearFlags();
    setControlWord(kControlWord);
}

void raiseOnFault(std::uint16_t status)
{
    if ((status & (kInvalid | kZeroDivide | kOverflow)) == 0) {
        clearFlags();
        return;
    }
    initialise();
    if (status & kInvalid)
        throw EInvalidOp();
    if (status & kZeroDivide)
        throw EZeroDivide();
    throw EOverflow();
}

} // namespace fpu
