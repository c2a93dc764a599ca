#pragma once
// The framework's menu pictures drawn by the immediate-mode GUI: the quit menu, the resume
// screen, the social networks screen and its icon, and the rating dialogs' star. Their buttons sit
// where the menus' touch areas are (picture units of two pixels); the menus write the captions over
// them.
#include <vector>

#include "ui_pictures.h"

namespace contentgen {

std::vector<NamedPicture> menuPictures();

}  // namespace contentgen
