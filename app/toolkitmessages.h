// SPDX-License-Identifier: MIT
// The toolkit's last words when its display goes, said in French.
#pragma once

// Installs a message handler that says in French why the program ends when the X server or
// the Wayland compositor goes away (the toolkit then exits with status 1); every other
// message goes to the toolkit's own handler as before.
void sayToolkitEndsInFrench();
