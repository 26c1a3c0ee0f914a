// SPDX-License-Identifier: MIT
// Sets the process-wide locale separators for one scope and puts the previous ones back.
#pragma once

#include "engine/separators.h"

class ScopedSeparators {
public:
    ScopedSeparators(char decimal, char thousand)
    {
        LocaleDecimalSeparator = decimal;
        LocaleThousandSeparator = thousand;
    }
    ~ScopedSeparators()
    {
        LocaleDecimalSeparator = m_decimal;
        LocaleThousandSeparator = m_thousand;
    }
    ScopedSeparators(const ScopedSeparators&) = delete;
    ScopedSeparators& operator=(const ScopedSeparators&) = delete;

private:
    char m_decimal = LocaleDecimalSeparator;
    char m_thousand = LocaleThousandSeparator;
};
