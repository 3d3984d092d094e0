#pragma once

#include "platform/ui/Label.h"

#include <string>

// The two text styles of the pattern screens' message line.
class LabelShake {
public:
    // The text in red (254, 82, 92), with the label shaken.
    static void setShakeText(ui::Label& label, std::string text);
    // The text in the hint grey "#555555".
    static void setPatternLockHintText(ui::Label& label, std::string text);
};
