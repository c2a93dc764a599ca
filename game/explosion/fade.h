#pragma once
// Fading out and removing explosion pieces. Fade lowers the alpha of its materials to 0 over
// fadeTime after waitTime (on shaders swapped for their transparent twins when asked) and then
// sends "FadeCompleted" to its object; DestroyOnFadeCompletion removes the object on that
// message; DestroyAfterTime removes its object waitTime seconds after it starts.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace qv {

class Fade : public eng::Component {
    ENG_COMPONENT(Fade, eng::Component)
public:
    // Empty: the material instances of the object's own renderer.
    std::vector<std::shared_ptr<eng::Material>> materials;
    float waitTime = 0;
    float fadeTime = 0;
    bool replaceShaders = false;

    // Shader -> its transparent twin, or null when it has none; filled on first lookup.
    static eng::PerRun<std::map<std::shared_ptr<eng::Shader>, std::shared_ptr<eng::Shader>>>
        replacementShaders;
    // The transparent twin of a shader ("Mobile/" dropped, "Transparent/" put in front); null
    // for a shader that is transparent already or has no twin.
    static std::shared_ptr<eng::Shader> GetReplacementFor(
        const std::shared_ptr<eng::Shader>& shader);

    void start() override;

private:
    eng::Routine run();
};

class DestroyAfterTime : public eng::Component {
    ENG_COMPONENT(DestroyAfterTime, eng::Component)
public:
    float waitTime = 0;
    void start() override;
};

class DestroyOnFadeCompletion : public eng::Component {
    ENG_COMPONENT(DestroyOnFadeCompletion, eng::Component)
public:
    void FadeCompleted();
};

}  // namespace qv
