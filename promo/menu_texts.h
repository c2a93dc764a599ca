#pragma once
// The captions of the quit menu, the resume screen and the social networks screen in the
// device's language, so that a parent reads what each button does. English first; a language
// without a row takes the English one.
#include "engine/platform/text_table.h"

namespace qv {

enum class MenuText { LeaveTitle, Quit, MoreApps, Cancel, TapToPlayOn, Count };

const eng::TextTable<MenuText>& menuTexts();

}  // namespace qv
