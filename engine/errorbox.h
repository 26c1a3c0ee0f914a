// SPDX-License-Identifier: MIT
// The general error box: how an error that left a handler is shown to the user.
#pragma once

#include <string>
#include <string_view>

#include "engine/ports.h"

// The application's title, the caption of the general error box. This is its
// one definition: the engine sees no layer above it, so the application's
// identity (app/identity.h, the task-bar title) takes its name from here.
inline constexpr const char* kApplicationTitle = "Calc Velmo";

// message with "." appended when it is not empty and its last byte comes
// after "." (46): "Division par zéro" gains one; "fin." and "(x)" do not.
// One copy of message, however long.
std::string withFinalStop(std::string_view message);

// Shows message under kApplicationTitle with the error icon and one OK button.
void ShowGeneralError(MessageBoxService& boxes, const std::string& message);
