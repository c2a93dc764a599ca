// Procedural PNG pictures of the local ad server, drawn by the content generator at build time
// into the build's "generated/adserver/" folder, which the server serves (picture_files.h). A
// picture added here is served under its folder's address once the content is generated.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace adserver {

// Keyed by folder and file name: "pread/<id>.jpg", "pread/<id>_landscape.jpg",
// "interstitial/<id>.jpg", "interstitial/<id>_landscape.jpg", "houseads/banner_<id>.png",
// "appspot/<id>.png", "shopspot/shop_<id>.png". The ".jpg" names are the ones the app's media
// cache expects; their bytes are PNG, which its decoder recognises by content.
using PictureSet = std::map<std::string, std::vector<unsigned char>>;

const PictureSet& pictures();

}  // namespace adserver
