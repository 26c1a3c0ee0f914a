// SPDX-License-Identifier: MIT
// French messages of the floating-point error classes (Windows-1252).
#include "engine/errors.h"

EInvalidOp::EInvalidOp() : EMathError("Op\xE9ration en virgule flottante incorrecte") {}
EZeroDivide::EZeroDivide() : EMathError("Division par z\xE9ro en virgule flottante") {}
EOverflow::EOverflow() : EMathError("D\xE9" "bordement en virgule flottante") {}
EUnderflow::EUnderflow() : EMathError("D\xE9" "bordement inf\xE9rieur flottant") {}
