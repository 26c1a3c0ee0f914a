// SPDX-License-Identifier: MIT
// Roles the toolkit gets wrong for the main window and its decimals group.
#pragma once

// Installs, once, the accessibility factory that makes the main window a
// window (the toolkit calls a plain top-level widget a filler) and each button
// of an exclusive button group a radio button with its checked state (the
// toolkit calls a checkable tool button a check box).
void installAccessibleRoles();
