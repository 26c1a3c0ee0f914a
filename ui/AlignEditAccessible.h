// SPDX-License-Identifier: MIT
// The display as assistive technologies see it: a read-only text whose text is the whole one.
#pragma once

class QString;
class TAlignEdit;

// Installs, once, the accessibility factory that gives every TAlignEdit the
// interface below: role text, read-only and not editable while the control is
// read-only, its text, caret and selection the whole text's, not the laid-out part's.
// QLineEdit's own text, caret and selection events, which speak of the
// laid-out part and tell of the caret before the text it moved in, are not
// passed on: the two functions below tell of the whole text instead.
void installAlignEditAccessibility();

// The whole text changed from before: the change (its first differing
// character to its last), then the caret, in that order.
void announceWholeText(TAlignEdit* edit, const QString& before);

// The whole caret or selection, when it moved since last told.
void announceWholeCaret(TAlignEdit* edit);
