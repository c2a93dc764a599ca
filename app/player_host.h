#pragma once
// The player's side of scripted play: touches and keys into the scripted input source, object
// positions from the main camera and the UI canvas, and the device services' records.
#include <string>

#include "app/embedded_server.h"
#include "app/script_runner.h"

namespace player {

class Host : public PlayerHost {
public:
    Host(eng::Engine& engine, std::string screenshotDir, EmbeddedServer& server);
    eng::Engine& engine() override { return engine_; }
    void touchDown(int finger, glm::vec2 at) override;
    void touchMove(int finger, glm::vec2 at) override;
    void touchUp(int finger, glm::vec2 at) override;
    void key(const std::string& name, bool down) override;
    void accel(glm::vec3 g) override;
    std::optional<ScreenRect> locate(eng::GameObject& object) override;
    void setOnline(bool online) override;
    void callState(const std::string& state) override;
    bool screenshot(const std::string& file, std::string& error) override;
    bool adConfig(const std::string& file, std::string& error) override;
    std::vector<std::string> openedUrls() override;
    std::vector<AnalyticsRecord> analytics() override;

private:
    glm::vec2 toInput(glm::vec2 scriptPoint) const;
    eng::Engine& engine_;
    std::string screenshotDir_;
    EmbeddedServer& server_;
};

}  // namespace player
