// SPDX-License-Identifier: MIT
// The display as assistive technologies see it: a read-only text whose text is the whole one.
#pragma once

// Installs, once, the accessibility factory that gives every TAlignEdit the
// interface below: role text, read-only and not editable while the control is
// read-only, its text, caret and selection the whole text's, not the laid-out part's.
void installAlignEditAccessibility();
