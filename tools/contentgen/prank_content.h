#pragma once
// Pictures and sounds of the prank demo: menu buttons and icons, the check mark, digits, item
// icons, the cracked screen, the spider's frames, the stage wallpaper, and the prank sounds.
namespace contentgen {

class OutputFiles;

void writePrankContent(OutputFiles& out);  // prank/*.png, prank/*.ogg

}  // namespace contentgen
