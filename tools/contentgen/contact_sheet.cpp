/*
 * Builds grids of thumbnails from PNG files that are already on disk and hands the finished sheets
 * back to the output folder. The writer at the end collects file paths below the output root, and
 * each list goes through loading, scaling to a square cell and compositing onto one dark sheet.
 * Since the pictures are read back from disk, the steps that write them have to run first.
 */
#include "contact_sheet.h"

#include <stb/stb_image.h>

#include "generate.h"
#include "textures.h"

namespace contentgen {

namespace {

Image loadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The last argument makes stb expand every picture to four bytes per pixel, so the loop can
    // step by 4 whatever the file holds; n only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    // A picture of width 0 is the failure mark that contactSheet tests for.
    if (!data) return Image(0, 0);
    Image img(w, h);
    for (size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = Rgba(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]) / 255.f;
    stbi_image_free(data);
    return img;
}

// Nearest-sample scaling, enough for a review grid.
Image scaled(const Image& src, int size) {
    // Both axes scale on their own, so a picture that isn't square is stretched to fill the cell.
    // From 400 pixels to 200, x = 199 reads column 398.
    Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out.at(x, y) = src.at(x * src.width / size, y * src.height / size);
    return out;
}

}  // namespace

Image contactSheet(const std::vector<std::string>& paths, int columns, int cell) {
    const int gap = 6;
    // Rounds up so a part-filled last row still gets its space: 25 paths in 6 columns give (25 +
    // 5) / 6 = 5 rows. columns must be above zero.
    int rows = (static_cast<int>(paths.size()) + columns - 1) / columns;
    Image sheet(columns * (cell + gap) + gap, rows * (cell + gap) + gap, hex(0x303040));
    for (size_t i = 0; i < paths.size(); ++i) {
        int x = gap + static_cast<int>(i % columns) * (cell + gap);
        int y = gap + static_cast<int>(i / columns) * (cell + gap);
        Image pic = loadPng(paths[i]);
        if (pic.width == 0) {
            sheet.draw(Image(cell, cell, hex(0x808080)), x, y);
            continue;
        }
        // The white card lies under the picture so that its transparent parts show white instead
        // of the sheet's dark ground.
        sheet.draw(Image(cell, cell, hex(0xFFFFFF)), x, y);
        sheet.draw(scaled(pic, cell), x, y);
    }
    return sheet;
}

void writeContactSheets(OutputFiles& out) {
    std::vector<std::string> album, skins, foils;
    // Album pictures count from 1, skins and foils from 0.
    for (int n = 1; n <= 54; ++n)
        album.push_back((out.root() / ("album/toy_" + twoDigits(n) + ".png")).string());
    for (int i = 0; i < kEggSkinCount; ++i)
        skins.push_back((out.root() / ("textures/egg_skin_" + twoDigits(i) + ".png")).string());
    for (int i = 0; i < kFoilCount; ++i)
        foils.push_back((out.root() / ("textures/foil_" + twoDigits(i) + ".png")).string());
    out.png("review/album_sheet.png", contactSheet(album, 9, 160));
    out.png("review/egg_skins_sheet.png", contactSheet(skins, 5, 200));
    out.png("review/foils_sheet.png", contactSheet(foils, 4, 256));
    std::vector<std::string> ui;
    for (const char* name : {"tutorial_1_scratch",    "tutorial_2_swipe_cut",
                             "tutorial_3_tap",        "tutorial_4_pinch",
                             "tutorial_5_swipe_up",   "button_home",
                             "button_album",          "button_reset",
                             "button_rotate_left",    "button_rotate_right",
                             "button_shake_on",       "button_shake_off",
                             "button_back",           "button_more_eggs",
                             "album_slot_frame",      "album_slot_empty",
                             "blink_marker",          "loading_spinner",
                             "progress_frame",        "progress_fill",
                             "album_page_cat_1_6",    "album_page_horse_31_36",
                             "album_page_trex_37_42", "home_shelf_bg",
                             "loading_background"})
        ui.push_back((out.root() / (std::string("ui/") + name + ".png")).string());
    out.png("review/ui_sheet.png", contactSheet(ui, 6, 200));
}

}  // namespace contentgen
