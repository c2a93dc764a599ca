#pragma once
// Review sheets: pictures already written to the output folder laid out in a grid.
#include <string>
#include <vector>

#include "image.h"

namespace contentgen {

// Missing or unreadable files leave their cell grey. Every cell is `cell` pixels square.
Image contactSheet(const std::vector<std::string>& paths, int columns, int cell);

}  // namespace contentgen
