// The content generator: every toy complete, every skin with toys, files the engine can read,
// and the same bytes on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_decode.h"
#include "engine/render/mesh_file.h"
#include "engine/render/texture.h"
#include "tools/adserver/catalogue.h"
#include "tools/adserver/pictures.h"
#include "tools/contentgen/animations.h"
#include "tools/contentgen/game_data.h"
#include "tools/contentgen/generate.h"
#include "tools/contentgen/toys.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the byte-for-byte comparison of two runs sees exactly what is on disk.
// A file that cannot be opened gives an empty string instead of an error, so a missing file shows
// up later, when the parser or decoder rejects the empty input.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::string t = readText(p);
    return {t.begin(), t.end()};
}

// Gives each test its own output root and removes it afterwards, so no test can pass on files left
// by another. The aliases of this class further down only give each group of tests its own suite
// name; the set-up is the same for all of them.
class ContentDir : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test processes running at the same time, and the static counter
        // separates tests within one process: process 4711 uses contentgen_test_4711_0, then
        // contentgen_test_4711_1.
        root_ = fs::temp_directory_path() /
                ("contentgen_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a run that crashed before TearDown may have left this name
        // behind. The directory is only cleared here, not created.
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;

    // Decodes a picture below root_ and returns null if that fails, so callers assert on the
    // pointer before they use it. Only the bytes reach the loader, not the file name, and the
    // pre-ad test passes JPEG files through here too.
    std::shared_ptr<eng::Texture> png(const std::string& relative) {
        auto tex = std::make_shared<eng::Texture>();
        auto bytes = readBytes(root_ / relative);
        if (!tex->loadImage(bytes)) return nullptr;
        return tex;
    }
    // Decodes a sound below root_. The decoder's error text is dropped, so a failure reaches the
    // caller only as a null clip, and the callers add the name to their own message.
    std::shared_ptr<eng::AudioClip> ogg(const std::string& relative) {
        std::string error;
        return eng::decodeOggVorbis(readBytes(root_ / relative), relative, error);
    }
};

using ContentToys = ContentDir;

TEST_F(ContentToys, EveryToyHasMeshAlbumPictureAnimationsAndSounds) {
    contentgen::OutputFiles out(root_);
    contentgen::writeToys(out);
    // Checked before any file is read, so that a failed write is reported as such and not as a
    // long list of parse errors.
    ASSERT_EQ(out.failures(), 0);
    for (int n = 1; n <= 54; ++n) {
        SCOPED_TRACE("toy " + std::to_string(n));
        std::string id = "toy_" + contentgen::twoDigits(n);
        auto mesh = eng::parseMeshFile(readText(root_ / ("meshes/" + id + ".mesh")), id);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->triangleCount(), 100u);
        EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
        // Standing on the ground, about the size the play scene expects.
        EXPECT_NEAR(mesh->bounds().min().y, 0.f, 0.5f);
        // The largest side is measured whatever its axis, because a long animal and an upright
        // figure reach their size in different directions.
        glm::vec3 size = mesh->bounds().size;
        float largest = std::max({size.x, size.y, size.z});
        EXPECT_GT(largest, 6.f);
        EXPECT_LT(largest, 16.f);

        auto clips = contentgen::toyClipNames(n);
        ASSERT_GE(clips.size(), 2u);
        for (const std::string& name : clips) {
            // Only the file name is in lower case; the clip inside keeps its original spelling,
            // which is compared below. A clip "Idle" of toy 3 would be read from
            // animations/toy_03_idle.json. The cast to unsigned char is needed because tolower is
            // undefined for negative char values.
            std::string lowerName = name;
            for (char& c : lowerName)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string error;
            auto clip = eng::AnimationClip::parse(
                readText(root_ / ("animations/" + id + "_" + lowerName + ".json")), error);
            ASSERT_NE(clip, nullptr) << error;
            EXPECT_EQ(clip->name, name);
            EXPECT_GT(clip->length, 0.f);
            // An assertion rather than an expectation, because the next check reads curves[0].
            ASSERT_FALSE(clip->curves.empty());
            EXPECT_EQ(clip->curves[0].path, "Body");
        }
        // The last argument turns exceptions off, so broken or empty JSON gives a discarded value
        // that the assertion can report with the toy's number.
        auto animator =
            nlohmann::json::parse(readText(root_ / ("animators/" + id + ".json")), nullptr, false);
        ASSERT_FALSE(animator.is_discarded());
        // One state for each clip: a clip added to toyClipNames without a matching animator state,
        // or the reverse, fails here.
        EXPECT_EQ(animator["layers"][0]["states"].size(), clips.size());

        for (const std::string& sound :
             {"sounds/toys/" + id + "_1.ogg", "sounds/toys/" + id + "_2.ogg",
              "sounds/album/" + id + ".ogg"}) {
            auto clip = ogg(sound);
            ASSERT_NE(clip, nullptr) << sound;
            EXPECT_EQ(clip->frequency(), 44100);
            EXPECT_GT(clip->length(), 0.2f) << sound;
        }

        auto picture = png("album/" + id + ".png");
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->width(), 256);
        ASSERT_EQ(picture->height(), 256);
        // Really rendered: many colours, and the middle differs from the soft background.
        std::set<uint32_t> colours;
        // Packs a colour into one integer so that the set counts distinct ones: (255, 128, 0)
        // becomes 0xFF8000. Alpha is left out, so pixels that differ only in transparency count
        // once.
        for (const eng::Color32& c : picture->getPixels32())
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        EXPECT_GT(colours.size(), 200u);
        // Index 0 is a corner whether rows are stored from the top or from the bottom.
        EXPECT_EQ(picture->getPixels32()[0].a, 0);  // corners outside the round background
    }
}

TEST_F(ContentToys, TwoToysOfOneFamilyDiffer) {
    // One pair for each block of six numbers, except that 7 to 30 are represented by 7 and 8
    // alone. The last pair skips 50, because 49 is a dog and 50 a cat, and two families would
    // differ anyway.
    for (auto [a, b] : {std::pair{1, 2}, {7, 8}, {31, 32}, {37, 38}, {43, 44}, {49, 51}}) {
        std::string ma = contentgen::meshFileBytes(contentgen::toyMesh(a));
        std::string mb = contentgen::meshFileBytes(contentgen::toyMesh(b));
        // Compares from the first comma on, so a difference confined to the text before it does
        // not count as a different mesh. Without a comma, find returns npos and substr throws,
        // which fails the test.
        EXPECT_NE(ma.substr(ma.find(',')), mb.substr(mb.find(','))) << a << " and " << b;
    }
}

TEST(ContentEggToys, EverySkinHasToysAndEveryNumberAppears) {
    auto j = nlohmann::json::parse(contentgen::eggToysJson(), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    const auto& skins = j["skins"];
    ASSERT_EQ(skins.size(), 25u);
    // Sets drop duplicates, so their sizes count distinct numbers. 25 entries with 25 distinct
    // ids, the smallest 0 and the largest 24, can only be 0 to 24 once each; likewise 54 distinct
    // toys within 1 to 54 leave no number out.
    std::set<int> seen, ids;
    for (const auto& s : skins) {
        ids.insert(s["skin"].get<int>());
        ASSERT_FALSE(s["toys"].empty()) << s["skin"];
        for (const auto& t : s["toys"]) {
            int n = t.get<int>();
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 54);
            seen.insert(n);
        }
    }
    EXPECT_EQ(ids.size(), 25u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 24);
    EXPECT_EQ(seen.size(), 54u);
}

TEST(ContentEggToys, AlbumPagesFollowTheFamilies) {
    // The cases sit on the edges of the six-number pages, where an off-by-one would show: 6 still
    // belongs to 1 - 6 while 7 opens 7 - 12, and 36 closes one page before 37 opens the next.
    const std::map<int, std::string> cases{{1, "Cat 1 - 6"},      {6, "Cat 1 - 6"},
                                           {7, "Human 7 - 12"},   {30, "Human 25 - 30"},
                                           {36, "Horse 31 - 36"}, {37, "T-Rex 37 - 42"},
                                           {48, "Diano 43 - 48"}, {54, "Cat And Dog 49 - 54"}};
    for (const auto& [n, page] : cases) EXPECT_EQ(contentgen::albumPage(n), page) << n;
    // The last page mixes two families, so its title cannot tell which one a toy belongs to;
    // toyFamily has to.
    EXPECT_EQ(contentgen::toyFamily(49), contentgen::Family::Dog);
    EXPECT_EQ(contentgen::toyFamily(50), contentgen::Family::Cat);
}

using ContentPictures = ContentDir;

TEST_F(ContentPictures, SkinsFoilsAndInterfacePicturesDecodeWithTheirSize) {
    contentgen::OutputFiles out(root_);
    contentgen::writeSurfaceTextures(out);
    contentgen::writeUiPictures(out);
    ASSERT_EQ(out.failures(), 0);
    for (int i = 0; i < 25; ++i) {
        auto t = png("textures/egg_skin_" + contentgen::twoDigits(i) + ".png");
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->width(), 512);
        EXPECT_EQ(t->height(), 512);
    }
    for (int i = 0; i < 8; ++i) {
        auto t = png("textures/foil_" + contentgen::twoDigits(i) + ".png");
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->width(), 512);
        EXPECT_EQ(t->height(), 512);
    }
    // A sample of the interface pictures with the width and height each must decode to, not the
    // full set that is written.
    const std::vector<std::tuple<std::string, int, int>> ui{
        {"ui/tutorial_1_scratch.png", 512, 512},
        {"ui/tutorial_5_swipe_up.png", 512, 512},
        {"ui/button_home.png", 256, 256},
        {"ui/button_shake_off.png", 256, 256},
        {"ui/progress_frame.png", 512, 64},
        {"ui/progress_fill.png", 512, 64},
        {"ui/album_slot_frame.png", 256, 256},
        {"ui/blink_marker.png", 256, 256},
        {"ui/loading_spinner.png", 256, 256},
        {"ui/home_shelf_bg.png", 1024, 576},
        {"ui/album_page_dino_43_48.png", 1024, 576},
        {"effects/particle_star.png", 64, 64}};
    for (const auto& [file, w, h] : ui) {
        auto t = png(file);
        ASSERT_NE(t, nullptr) << file;
        EXPECT_EQ(t->width(), w) << file;
        EXPECT_EQ(t->height(), h) << file;
    }
    // Buttons are round: see-through corners.
    EXPECT_EQ(png("ui/button_home.png")->getPixels32()[0].a, 0);
}

// The pre-ad and post-ad pictures keep the sizes the server gives them. Each of the app's tap
// areas holds its own drawing: the click-through (down to row 415 of a portrait picture, half
// of a landscape one) the promoted app with an "Ad" mark and its name, the continue area one
// large play button in the game's green.
TEST_F(ContentPictures, PreAdPicturesShowTheAdAboveTheirSplitAndOnePlayButtonBelow) {
    contentgen::OutputFiles out(root_);
    contentgen::writeServerPictures(out);
    ASSERT_EQ(out.failures(), 0);
    // Edges may touch: a box that ends exactly on the split still lies inside its area. y grows
    // downwards here, so y0 is the top.
    const auto inside = [](const adserver::Box& b, const adserver::Box& area) {
        return b.x0 >= area.x0 && b.y0 >= area.y0 && b.x1 <= area.x1 && b.y1 <= area.y1;
    };
    struct Shape {
        const char* suffix;
        int width, height;
        float split;
    };
    for (const Shape& shape : {Shape{"", 480, 640, 415}, Shape{"_landscape", 640, 480, 240}}) {
        const adserver::PreAdLayout l = adserver::preAdLayout(shape.width, shape.height);
        // The upper area ends on the same value at which the lower one begins, so no row between
        // them is left without an action and none belongs to both.
        EXPECT_EQ(l.clickThrough.y1, shape.split);
        EXPECT_EQ(l.next.y0, shape.split);
        EXPECT_EQ(l.next.y1, static_cast<float>(shape.height));
        for (const adserver::Box& b : {l.adMark, l.egg, l.name})
            EXPECT_TRUE(inside(b, l.clickThrough)) << shape.suffix;
        EXPECT_TRUE(inside(l.playButton, l.next)) << shape.suffix;
        // The shorter side is 480 in both shapes, so the button must be wider than 0.3 * 480 = 144
        // pixels.
        const float button = l.playButton.x1 - l.playButton.x0;
        EXPECT_GT(button, 0.3f * static_cast<float>(std::min(shape.width, shape.height)))
            << "the play button is large";
        EXPECT_GT(button, l.adMark.x1 - l.adMark.x0);

        // Three apps in two shapes give six pictures, all checked against the same layout that was
        // tested above.
        for (const adserver::PromotedApp& app : adserver::kCatalogue) {
            const std::string file =
                "adserver/pread/" + std::string(app.packageId) + shape.suffix + ".jpg";
            SCOPED_TRACE(file);
            auto t = png(file);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->width(), shape.width);
            EXPECT_EQ(t->height(), shape.height);
            // Rows from the top, as the layout counts them.
            const auto at = [&](float x, float y) {
                // getPixel counts rows from the bottom while the layout counts from the top, so y
                // is flipped: in a portrait picture y 0 reads row 639 and y 639 reads row 0.
                return t->getPixel(static_cast<int>(x), shape.height - 1 - static_cast<int>(y));
            };
            const float cx = (l.playButton.x0 + l.playButton.x1) / 2;
            // The button's width also serves as its height here, which relies on a square button.
            // Colours are tested against limits and not exact values, because JPEG compression
            // shifts them slightly.
            const eng::Color face = at(cx, l.playButton.y0 + button * 0.82f);  // under the triangle
            EXPECT_GT(face.g, 0.55f);
            EXPECT_LT(face.r, 0.5f);
            EXPECT_LT(face.b, 0.3f);
            // Five pixels in from the left edge, at half height. High red and green with low blue
            // means a yellow tag.
            const eng::Color tag = at(l.adMark.x0 + 5, (l.adMark.y0 + l.adMark.y1) / 2);
            EXPECT_GT(tag.r, 0.9f);
            EXPECT_GT(tag.g, 0.75f);
            EXPECT_LT(tag.b, 0.4f);
            // The name: white letters ringed with ink.
            int white = 0, ink = 0;
            // Steps through the name box one pixel at a time. Each comparison chain yields 0 or 1,
            // so the sums count pixels, and a pixel between the two limits, such as a blended
            // letter edge, counts for neither.
            for (float y = l.name.y0; y < l.name.y1; ++y)
                for (float x = l.name.x0; x < l.name.x1; ++x) {
                    const eng::Color p = at(x, y);
                    white += p.r > 0.97f && p.g > 0.97f && p.b > 0.97f;
                    ink += p.r < 0.25f && p.g < 0.2f && p.b < 0.3f;
                }
            EXPECT_GT(white, 500);
            EXPECT_GT(ink, 500);
        }
    }
}

using ContentMeshes = ContentDir;

TEST_F(ContentMeshes, EggAndCapsuleMeshesFaceOutwardAndFoilCoversItsPicture) {
    contentgen::OutputFiles out(root_);
    contentgen::writeEggMeshes(out);
    ASSERT_EQ(out.failures(), 0);
    for (const char* name : {"egg_whole", "egg_shell_left", "egg_shell_right", "foil_left",
                             "foil_right", "capsule_whole", "capsule_top", "capsule_bottom"}) {
        SCOPED_TRACE(name);
        auto mesh =
            eng::parseMeshFile(readText(root_ / (std::string("meshes/") + name + ".mesh")), name);
        ASSERT_NE(mesh, nullptr);
        // The winding agrees with the stored normals when the engine recomputes them.
        auto stored = mesh->normals;
        // Overwrites the mesh's normals with ones derived from the triangles, which is why the
        // stored ones were copied first. A triangle wound the wrong way yields a normal pointing
        // against the stored one.
        mesh->recalculateNormals();
        size_t agree = 0;
        for (size_t i = 0; i < stored.size(); ++i)
            agree += glm::dot(stored[i], mesh->normals[i]) > 0;
        // The limit allows for a few vertices where the two disagree; a zero normal also counts as
        // disagreement, since its dot product is 0. With 1000 vertices at least 951 must agree,
        // and a mesh without normals fails because 0 is not greater than 0.
        EXPECT_GT(agree, stored.size() * 95 / 100);
    }
    auto shell = eng::parseMeshFile(readText(root_ / "meshes/egg_shell_left.mesh"), "shell");
    EXPECT_EQ(shell->subMeshCount(), 2);
    // Long axis along z, so the display pose stands the egg up.
    auto egg = eng::parseMeshFile(readText(root_ / "meshes/egg_whole.mesh"), "egg");
    EXPECT_GT(egg->bounds().size.z, egg->bounds().size.x * 1.2f);
    for (const char* name : {"foil_left", "foil_right"}) {
        auto foil =
            eng::parseMeshFile(readText(root_ / (std::string("meshes/") + name + ".mesh")), name);
        // The start values lie far outside any texture coordinate, so the first one replaces them.
        // A foil without coordinates keeps them and fails the four checks below, which require the
        // mapping to reach all four edges of the picture.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& uv : foil->uv) {
            lo = glm::min(lo, uv);
            hi = glm::max(hi, uv);
        }
        EXPECT_NEAR(lo.x, 0.f, 1e-3f);
        EXPECT_NEAR(lo.y, 0.f, 1e-3f);
        EXPECT_NEAR(hi.x, 1.f, 1e-3f);
        EXPECT_NEAR(hi.y, 1.f, 1e-3f);
    }
}

// The start-up speed test explodes a unit sphere of 48 segments and 32 rings (2,976 triangles),
// wound outwards, with tangents for its pieces.
TEST_F(ContentMeshes, TheSpeedTestSphereIsAUnitSphereWoundOutwards) {
    contentgen::OutputFiles out(root_);
    contentgen::writeSpeedTestMesh(out);
    ASSERT_EQ(out.failures(), 0);
    auto sphere = eng::parseMeshFile(readText(root_ / "meshes/exploding_object.mesh"), "sphere");
    ASSERT_NE(sphere, nullptr);
    // 48 segments need 49 columns, because the seam is stored twice with different texture
    // coordinates, and 32 rings need 33 rows. The triangle count is 48 * 2 for each of the 30
    // inner rings plus 48 for each of the two at the poles: 2880 + 96 = 2976.
    EXPECT_EQ(sphere->vertices.size(), 49u * 33u);
    EXPECT_EQ(sphere->triangles(0).size(), 2976u * 3u);
    // Must hold before the loop, which indexes both arrays with the same i.
    ASSERT_EQ(sphere->tangents.size(), sphere->vertices.size());
    for (size_t i = 0; i < sphere->vertices.size(); ++i) {
        // On a unit sphere around the origin the position is also the outward normal, so a correct
        // tangent is perpendicular to it. The 0 as fourth component keeps the tangent's w out of
        // the product.
        EXPECT_NEAR(glm::length(sphere->vertices[i]), 1.f, 1e-4f) << i;
        EXPECT_NEAR(glm::dot(sphere->tangents[i], glm::vec4(sphere->vertices[i], 0)), 0.f, 1e-4f)
            << i;
    }
    auto stored = sphere->normals;
    sphere->recalculateNormals();
    size_t agree = 0;
    for (size_t i = 0; i < stored.size(); ++i) agree += glm::dot(stored[i], sphere->normals[i]) > 0;
    EXPECT_GT(agree, stored.size() * 95 / 100);
}

// Rubbing clears texture at the rate the finger covers the egg, so the foil halves' texture area
// follows surface area everywhere, the tips included; the foil pictures are opaque where the
// halves map them and clear where they map nothing (that texture counts as cleared from the start).
TEST_F(ContentMeshes, FoilTextureAreaFollowsSurfaceAreaAndThePictureCoversOnlyTheMappedPart) {
    contentgen::OutputFiles out(root_);
    contentgen::writeEggMeshes(out);
    contentgen::writeSurfaceTextures(out);
    ASSERT_EQ(out.failures(), 0);
    // The side of the foil pictures in pixels. The mask and the pixel arrays below share one
    // index, so this has to equal the size that is written.
    constexpr int kSide = 512;
    for (const char* name : {"foil_left", "foil_right"}) {
        SCOPED_TRACE(name);
        auto foil =
            eng::parseMeshFile(readText(root_ / (std::string("meshes/") + name + ".mesh")), name);
        ASSERT_NE(foil, nullptr);
        constexpr int kBands = 10;  // by height on the picture, tip to tip
        double surface[kBands] = {}, texture[kBands] = {};
        // One flag per texel, stored row by row from v = 0, the same order in which the picture's
        // pixels are read further down.
        std::vector<bool> mapped(kSide * kSide, false);
        const auto& idx = foil->triangles(0);
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 p[3] = {foil->vertices[idx[t]], foil->vertices[idx[t + 1]],
                                    foil->vertices[idx[t + 2]]};
            const glm::vec2 q[3] = {foil->uv[idx[t]], foil->uv[idx[t + 1]], foil->uv[idx[t + 2]]};
            // Half the cross product of two edges is the triangle's area in texture space:
            // perpendicular edges of 0.1 and 0.2 give 0.01. The absolute value makes it
            // independent of winding.
            const glm::vec2 e1 = q[1] - q[0], e2 = q[2] - q[0];
            const double uvArea = std::abs(e1.x * e2.y - e1.y * e2.x) / 2;
            // The triangle's mean v selects its band: 0.37 falls in band 3. A mean of exactly 1
            // would give 10, which the clamp brings back to 9.
            const int band = std::clamp(static_cast<int>((q[0].y + q[1].y + q[2].y) / 3 * kBands),
                                        0, kBands - 1);
            // Added before the zero-area check below, so surface that received no texture still
            // weighs on its band's ratio.
            surface[band] += glm::length(glm::cross(p[1] - p[0], p[2] - p[0])) / 2;
            texture[band] += uvArea;
            // With no texture area the edge tests below would return 0 for every centre on the
            // triangle's line and mark texels that nothing maps.
            if (uvArea <= 0) continue;
            // The texels whose centres this triangle maps.
            const glm::vec2 lo = glm::min(q[0], glm::min(q[1], q[2])) * float(kSide);
            const glm::vec2 hi = glm::max(q[0], glm::max(q[1], q[2])) * float(kSide);
            // Walks the triangle's bounding box, kept within the picture: a v of 1 scales to 512,
            // one past the last row, and is limited to 511.
            for (int y = std::max(0, int(lo.y)); y <= std::min(kSide - 1, int(hi.y)); ++y)
                for (int x = std::max(0, int(lo.x)); x <= std::min(kSide - 1, int(hi.x)); ++x) {
                    const glm::vec2 c = (glm::vec2(x, y) + 0.5f) / float(kSide);
                    // The sign tells on which side of the edge from a to b the texel centre lies;
                    // 0 means exactly on it.
                    auto side = [&](glm::vec2 a, glm::vec2 b) {
                        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
                    };
                    const float s0 = side(q[0], q[1]), s1 = side(q[1], q[2]), s2 = side(q[2], q[0]);
                    // Inside means the same side of all three edges. Both signs are accepted
                    // because triangles may be wound either way in the texture, and 0 counts as
                    // inside, so a centre on a shared edge is not lost between two neighbours.
                    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
                        mapped[y * kSide + x] = true;
                }
        }
        double allSurface = 0, allTexture = 0;
        for (int b = 0; b < kBands; ++b) allSurface += surface[b], allTexture += texture[b];
        // Compares each band with the foil's overall ratio, not with a fixed number, so the scale
        // of the egg does not matter: an overall ratio of 0.4 allows 0.36 to 0.44 in every band.
        for (int b = 0; b < kBands; ++b)
            EXPECT_NEAR(texture[b] / surface[b], allTexture / allSurface,
                        0.1 * allTexture / allSurface)
                << "texture per surface area in band " << b << " of " << kBands;

        for (int i = 0; i < 8; ++i) {
            auto pixels = png("textures/foil_" + contentgen::twoDigits(i) + ".png")->getPixels32();
            // The two limits are strict in opposite ways: alpha 1 already counts as covered, and
            // alpha 254 already counts as bare. Unmapped texels with some foil may number up to
            // 2620 of the 262144, while a single bare mapped texel fails.
            int coveredUnmapped = 0, bareMapped = 0;
            for (int k = 0; k < kSide * kSide; ++k) {
                coveredUnmapped += pixels[k].a > 0 && !mapped[k];
                bareMapped += pixels[k].a < 255 && mapped[k];
            }
            EXPECT_EQ(bareMapped, 0)
                << "foil " << i << " must start fully covered where it wraps the egg";
            // Only a thin rim around the mapped part, which a brush at the seam takes along.
            EXPECT_LT(coveredUnmapped, kSide * kSide / 100) << "foil " << i;
        }
    }
}

using ContentSounds = ContentDir;

TEST_F(ContentSounds, EffectsAndMusicAreOggVorbisOfUsefulLength) {
    contentgen::OutputFiles out(root_);
    contentgen::writeEffectSounds(out);
    contentgen::writeMusic(out);
    ASSERT_EQ(out.failures(), 0);
    for (const char* name :
         {"scratch_1", "foil_off", "split", "knock_1", "knock_2", "knock_3", "knock_4", "pop",
          "click_1", "click_2", "throw", "album_marker", "album_new_item", "celebration"}) {
        auto clip = ogg(std::string("sounds/") + name + ".ogg");
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.03f) << name;
        EXPECT_LT(clip->length(), 4.f) << name;
    }
    // Music must be stereo, and both ends of its length range are allowed, unlike the strict
    // limits for the effects above.
    for (const char* name : {"music_01", "music_02", "music_03"}) {
        auto clip = ogg(std::string("music/") + name + ".ogg");
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->length(), 20.f) << name;
        EXPECT_LE(clip->length(), 40.f) << name;
    }
    auto j = nlohmann::json::parse(contentgen::musicListsJson(), nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    for (const auto& [scene, list] : j.items())
        for (const auto& entry : list) {
            // List entries carry a "generated/" prefix that stands for the output root. Ten
            // characters are cut off by length without checking them, so "generated/music/x.ogg"
            // is looked up as music/x.ogg below root_.
            std::string p = entry["Ac"].get<std::string>();
            EXPECT_TRUE(fs::exists(root_ / p.substr(std::string("generated/").size()))) << p;
        }
}

using ContentDeterminism = ContentDir;

TEST_F(ContentDeterminism, TwoRunsWriteTheSameBytes) {
    // Both runs happen in one process, so state that the first leaves behind and the second picks
    // up would show as a difference too.
    contentgen::OutputFiles first(root_ / "a"), second(root_ / "b");
    ASSERT_EQ(contentgen::generateAll(first), 0);
    ASSERT_EQ(contentgen::generateAll(second), 0);
    std::map<std::string, fs::path> filesA, filesB;
    // Keys are paths relative to each run's own root, so the same file has the same key in both
    // maps.
    for (const auto& e : fs::recursive_directory_iterator(root_ / "a"))
        if (e.is_regular_file()) filesA[fs::relative(e.path(), root_ / "a").string()] = e.path();
    for (const auto& e : fs::recursive_directory_iterator(root_ / "b"))
        if (e.is_regular_file()) filesB[fs::relative(e.path(), root_ / "b").string()] = e.path();
    // Equal counts, together with the lookup of every first-run name in the second map below,
    // prove that both runs wrote the same set of names.
    ASSERT_EQ(filesA.size(), filesB.size());
    EXPECT_GT(filesA.size(), 500u);
    for (const auto& [rel, path] : filesA) {
        // Stops before filesB[rel], which would insert an empty path for a name the second run did
        // not write.
        ASSERT_TRUE(filesB.count(rel)) << rel;
        EXPECT_EQ(readText(path), readText(filesB[rel])) << rel;
    }
    // The catalogue names only files that exist.
    auto catalogue = nlohmann::json::parse(readText(root_ / "a/data/toys.json"), nullptr, false);
    ASSERT_EQ(catalogue["toys"].size(), 54u);
    // Follows each path in the catalogue to the first run's output, cutting the "generated/"
    // prefix as for the music lists.
    for (const auto& toy : catalogue["toys"])
        for (const char* key : {"mesh", "texture", "animator", "albumPicture", "albumSound"}) {
            std::string p = toy[key].get<std::string>();
            EXPECT_TRUE(fs::exists(root_ / "a" / p.substr(std::string("generated/").size()))) << p;
        }
}

}  // namespace
