#pragma once
// Interface pictures with alpha: tutorial hint panels, buttons, progress bar, album slots and
// marker, loading spinner and its background, album page backgrounds, home shelf, particles.
#include <string>
#include <vector>

#include "image.h"

namespace contentgen {

struct NamedPicture {
    std::string path;  // below the output folder, e.g. "ui/button_home.png"
    Image image;
};

std::vector<NamedPicture> uiPictures();

}  // namespace contentgen
