// SPDX-License-Identifier: MIT
// Storage of the process-wide locale separators.
#include "engine/separators.h"

char LocaleDecimalSeparator = kDefaultDecimalSeparator;
char LocaleThousandSeparator = kDefaultThousandSeparator;
