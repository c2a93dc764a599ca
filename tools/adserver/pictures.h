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

// Where a pre-ad or post-ad picture of w x h pixels draws what, in its pixels (x0, y0, x1, y1):
// the app's tap areas split it at row 415 of a portrait picture and at half the height of a
// landscape one; the upper, click-through area shows the promoted app with an "Ad" mark and
// its name, the lower, continue area one large play button.
struct Box {
    float x0, y0, x1, y1;
};
struct PreAdLayout {
    Box clickThrough, next;  // the two tap areas
    Box adMark, egg, name;   // in the click-through area
    Box playButton;          // in the continue area
};
PreAdLayout preAdLayout(int w, int h);

}  // namespace adserver
