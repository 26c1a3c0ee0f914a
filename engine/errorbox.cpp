// SPDX-License-Identifier: MIT
// The general error box's text rule and caption.
#include "engine/errorbox.h"

std::string withFinalStop(std::string_view message)
{
    const bool stop = !message.empty() && static_cast<unsigned char>(message.back()) > '.';
    std::string text;
    text.reserve(message.size() + (stop ? 1 : 0));
    text += message;
    if (stop)
        text += '.';
    return text;
}

void ShowGeneralError(MessageBoxService& boxes, const std::string& message)
{
    boxes.show(withFinalStop(message), kApplicationTitle, MessageIcon::Error);
}
