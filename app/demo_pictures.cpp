/*
 * Tests the game's state after each frame and saves one PNG for each of four moments, with drawing
 * switched off except for frames that may be kept. When a moment has held for its settling time,
 * afterFrame() asks for one drawn frame and reads it back on its next call. Encoding runs on other
 * threads, so taken() stays empty until finish() has collected their results.
 */
#include "app/demo_pictures.h"

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/items.h"
#include "game/load_circle.h"
#include "game/scratch_it.h"
#include "game/scratch_progress.h"
#include "game/tutorial_gate.h"

namespace player {

namespace {

bool inScene(eng::Engine& e, const char* name) {
    return e.scenes().activeScene().name() == name && !e.scenes().isLoading();
}

// The foil of the play scene's egg is rubbed half off, or more, and still on.
bool foilHalfRubbed(eng::Engine& e) {
    qv::ScretchProgress* p = qv::ScretchProgress::Instance.get();
    if (!inScene(e, "test") || !p || !p->sT1 || !p->sT2) return false;
    const float done =
        qv::scratch::combinedProgress(p->sT1->ScratchCompleted(), p->sT2->ScratchCompleted());
    // The range is open at the top: if the foil goes from below half to kFoilOffAt between two
    // frames, this never holds and the egg gets no picture.
    return done >= 0.5f && done < qv::scratch::kFoilOffAt;
}

// The frame as a PNG file; what went wrong, empty when it was written.
std::string writePng(const eng::Texture& frame, const std::string& path) {
    const std::vector<uint8_t> png = frame.encodeToPNG();
    std::ofstream file(path, std::ios::binary);
    if (png.empty() || !file.write(reinterpret_cast<const char*>(png.data()),
                                   static_cast<std::streamsize>(png.size())))
        return "cannot write " + path;
    return {};
}

}  // namespace

DemoPictures::DemoPictures(PlayerHost& host, std::string folder)
    : host_(host), folder_(std::move(folder)) {
    eng::Engine& e = host_.engine();
    auto noHint = [] { return !qv::TutorialGate::panelOpen(); };
    // writing_ keeps pointers into this list, so it must not grow or be reordered later. The tests
    // hold a reference to the engine, which has to outlive them.
    pictures_ = {
        {"1-home.png", "the home screen", 1.0,
         [&e, noHint] { return inScene(e, "home") && noHint(); }},
        {"2-rubbed-egg.png", "the rubbed egg", 0.0,
         [&e, noHint] { return foilHalfRubbed(e) && noHint(); }},
        {"3-toy.png", "the toy", 1.6,
         [&e, noHint] {
             qv::Items* toy = qv::Items::Instance.get();
             return inScene(e, "test") && toy && toy->isTouchEnable && noHint();
         }},
        {"4-album-page.png", "the toy's album page", 1.5,
         [&e] {
             return !e.scenes().isLoading() && e.scenes().activeScene().name() != "Album" &&
                    !e.findComponents<qv::LoadCircle>().empty();
         }},
    };
    if (auto* render = e.subsystem<eng::RenderSystem>()) render->setDrawing(false);
}

// Only the frames kept are drawn: when a picture is due, the next frame is drawn and kept if
// it still shows what the picture is of.
void DemoPictures::afterFrame() {
    eng::Engine& e = host_.engine();
    const double now = e.time().time;
    const bool drawn = drawNext_;
    drawNext_ = false;
    for (Picture& p : pictures_) {
        if (p.done) continue;
        if (!p.shows()) {
            // One failing test restarts the settling time, even if the frame was drawn for this
            // picture.
            p.since = -1;
            continue;
        }
        if (p.since < 0) p.since = now;
        // A toy first seen at 10.0 is due from 11.6 on; the tolerance keeps rounding in the
        // subtraction from costing one more frame.
        if (now - p.since < p.settle - 1e-9) continue;
        if (!drawn) {
            drawNext_ = true;
            continue;
        }
        // Set before the read-back, so a failure gives one warning instead of a retry each frame,
        // and missing() leaves it out.
        p.done = true;
        auto frame = std::make_unique<eng::Texture>();
        auto* render = e.subsystem<eng::RenderSystem>();
        if (!render || !render->readFrame(*frame)) {
            eng::log::warning(std::string("demo: no picture of ") + p.what +
                              ": this run draws nothing (no GL context)");
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        // The frame stays here, untouched, until its writer is done with it.
        const eng::Texture* pixels = frame.get();
        const std::string path = (std::filesystem::path(folder_) / p.file).string();
        // The texture keeps its address when writing_ grows, so `pixels` stays valid. On
        // destruction the future, being the last member, goes first and waits for its thread
        // before the frame is freed.
        writing_.push_back({&p, std::move(frame), std::async(std::launch::async, [pixels, path] {
                                return writePng(*pixels, path);
                            })});
    }
    if (auto* render = e.subsystem<eng::RenderSystem>()) render->setDrawing(drawNext_);
}

void DemoPictures::finish() {
    for (Writing& w : writing_) {
        // This blocks until the writer ends, and a future yields its result only once, hence the
        // clear after the loop.
        const std::string error = w.error.get();
        if (error.empty())
            taken_.push_back(w.picture->file);
        else
            eng::log::warning(std::string("demo: no picture of ") + w.picture->what + ": " + error);
    }
    writing_.clear();
}

std::vector<std::string> DemoPictures::missing() const {
    std::vector<std::string> out;
    for (const Picture& p : pictures_)
        if (!p.done) out.push_back(p.what);
    return out;
}

}  // namespace player
