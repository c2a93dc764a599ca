#pragma once
// The built-in demo's pictures, so that a newcomer sees the game: the home screen, the egg
// with its foil half rubbed off, the toy, and its album page, each taken once when the game
// first shows it (a moment after, so that it has settled) into one folder. The run draws only
// the frames it keeps; each is encoded and written on a thread of its own while the demo plays on.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

#include "app/script_runner.h"

namespace player {

class DemoPictures {
public:
    DemoPictures(PlayerHost& host, std::string folder);
    // Looks at the frame just drawn and keeps it when it is one of the pictures.
    void afterFrame();
    // Whether the coming frame is drawn for a picture.
    bool drawsNextFrame() const { return drawNext_; }
    // Waits for the pictures still being written; a picture that could not be is a warning.
    void finish();
    const std::string& folder() const { return folder_; }
    // The files kept, in the order taken, once finished.
    const std::vector<std::string>& taken() const { return taken_; }
    // What the demo did not show this time ("the album page", ...).
    std::vector<std::string> missing() const;

private:
    struct Picture {
        const char* file;
        const char* what;
        double settle;  // game seconds that `shows` must hold before the picture is taken
        std::function<bool()> shows;
        double since = -1;
        bool done = false;
    };
    // A frame read back and on its way to its file: the writer's error, empty when written.
    struct Writing {
        const Picture* picture;
        std::unique_ptr<eng::Texture> frame;
        std::future<std::string> error;
    };
    PlayerHost& host_;
    std::string folder_;
    std::vector<Picture> pictures_;
    std::vector<Writing> writing_;
    std::vector<std::string> taken_;
    bool drawNext_ = false;
};

}  // namespace player
