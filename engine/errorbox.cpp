// SPDX-License-Identifier: MIT
// The general error box's text rule and caption.
#include "engine/errorbox.h"

std::string withFinalStop(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void ShowGeneralError(MessageBoxService& boxes, const std::string& message)
{
    boxes.show(withFinalStop(message), kApplicationTitle, MessageIcon::Error);
}
