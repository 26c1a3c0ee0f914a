// SPDX-License-Identifier: MIT
// The general error box: how an error that left a handler is shown to the user.
#pragma once

#include <string>

#include "engine/ports.h"

// The application title, the caption of the general error box.
inline constexpr const char* kApplicationTitle = "Calc Velmo";

// message with "." appended when it is not empty and its last byte comes
// after "." (46): "Division par zéro" gains one; "fin." and "(x)" do not.
std::string withFinalStop(std::string message);

// Shows message under kApplicationTitle with the error icon and one OK button.
void ShowGeneralError(MessageBoxService& boxes, const std::string& message);
