// The message boxes a scripted user saw, as the dialog tests compare them.
#pragma once

#include <string>
#include <vector>

#include "scripted_user.h"

// "text | caption" of every message box the user saw, in order.
inline std::vector<std::string> boxTexts(const platform::testing::ScriptedUser& user) {
    std::vector<std::string> texts;
    for (const auto& box : user.messageBoxes()) texts.push_back(box.text + " | " + box.caption);
    return texts;
}
