#pragma once
// The player's side of scripted play: touches and keys into the scripted input source, object
// positions from the main camera and the UI canvas, and the device services' records.
#include <string>

#include "app/embedded_server.h"
#include "app/script_runner.h"

namespace player {

class Host : public PlayerHost {
public:
    // `noLogReason` says why there is no request log when the run has no embedded server.
    Host(eng::Engine& engine, std::string screenshotDir, EmbeddedServer& server,
         std::string noLogReason);
    eng::Engine& engine() override { return engine_; }
    void touchDown(int finger, glm::vec2 at) override;
    void touchMove(int finger, glm::vec2 at) override;
    void touchUp(int finger, glm::vec2 at) override;
    void key(const std::string& name, bool down) override;
    void type(const std::string& text) override;
    void accel(glm::vec3 g) override;
    std::optional<ScreenRect> locate(eng::GameObject& object) override;
    void setOnline(bool online) override;
    void callState(const std::string& state) override;
    bool screenshot(const std::string& file, std::string& error) override;
    bool adConfig(const std::string& file, std::string& error) override;
    std::vector<std::string> openedUrls() override;
    std::vector<AnalyticsRecord> analytics() override;
    glm::vec2 screenSize() override;
    std::vector<GuiControl> guiControls() override;
    void rotate(bool portrait) override;
    void waitForRequests(double maxSeconds) override;
    std::optional<std::vector<ServerRequest>> serverRequests(std::string& why) override;

private:
    // Script points are display pixels from the top left; input and the GUI count render pixels.
    glm::vec2 toInput(glm::vec2 scriptPoint) const;
    ScreenRect toScript(float x, float yTop, float width, float height) const;
    eng::Engine& engine_;
    std::string screenshotDir_, requestLog_, noLogReason_;
    EmbeddedServer& server_;
};

}  // namespace player
