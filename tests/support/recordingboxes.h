// SPDX-License-Identifier: MIT
// A message box service that records the boxes instead of showing them.
#pragma once

#include <string>
#include <vector>

#include "engine/ports.h"

class RecordingBoxes : public MessageBoxService {
public:
    struct Box {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };

    void show(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        shown.push_back({text, caption, icon});
    }

    std::vector<Box> shown;
};
