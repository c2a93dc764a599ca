/*
 * Fades materials out over time and removes objects by message or by delay. Fade runs as a
 * routine: it picks its materials, waits, swaps shaders if asked, then lowers the alpha frame by
 * frame. Its closing message is what triggers DestroyOnFadeCompletion on the same object.
 */
#include "game/explosion/fade.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/renderers.h"

namespace qv {

ENG_REGISTER(Fade) {
    b.field("materials", &Fade::materials)
        .field("waitTime", &Fade::waitTime)
        .field("fadeTime", &Fade::fadeTime)
        .field("replaceShaders", &Fade::replaceShaders);
}

ENG_REGISTER(DestroyAfterTime) {
    b.field("waitTime", &DestroyAfterTime::waitTime);
}

ENG_REGISTER(DestroyOnFadeCompletion) {
    b.message("FadeCompleted", &DestroyOnFadeCompletion::FadeCompleted);
}

eng::PerRun<std::map<std::shared_ptr<eng::Shader>, std::shared_ptr<eng::Shader>>>
    Fade::replacementShaders;

std::shared_ptr<eng::Shader> Fade::GetReplacementFor(const std::shared_ptr<eng::Shader>& shader) {
    if (!shader) return nullptr;
    auto& known = replacementShaders.get();
    if (auto it = known.find(shader); it != known.end()) return it->second;
    std::string_view name = shader->name();
    if (name.starts_with("Mobile/")) name.remove_prefix(7);
    std::shared_ptr<eng::Shader> twin;
    if (!name.starts_with("Transparent/"))
        twin = eng::Shader::find("Transparent/" + std::string(name));
    // A missing twin is stored as null too, so the search by name runs once per shader and later
    // calls return from the map.
    known[shader] = twin;
    return twin;
}

void Fade::start() {
    startRoutine(run());
}

eng::Routine Fade::run() {
    if (materials.empty())
        if (auto* renderer = getComponent<eng::MeshRenderer>())
            materials = renderer->instanceMaterials();
    if (waitTime > 0) co_await eng::WaitSeconds{waitTime};
    if (replaceShaders)
        for (auto& m : materials)
            if (m)
                if (auto twin = GetReplacementFor(m->shader())) m->setShader(twin);
    // This check follows the swap because the new shader is the one that must have the property.
    // One failing material ends the routine before any alpha changes, and "FadeCompleted" is not
    // sent.
    for (auto& m : materials)
        if (m && !m->hasProperty("_Color")) {
            eng::log::error(
                "Material does not have a color property '_Color' so it cannot be faded.");
            co_return;
        }
    auto setAlpha = [this](float alpha) {
        for (auto& m : materials)
            if (m) {
                eng::Color c = m->color();
                c.a = alpha;
                m->setColor(c);
            }
    };
    for (float t = 0;; t += eng::Time::deltaTime()) {
        // Testing the end first keeps a fadeTime of 0 away from the division below. With fadeTime
        // 2, t = 0.5 gives alpha 0.75.
        if (t >= fadeTime) {
            // Fully gone, also for pieces that stay until someone else removes them.
            setAlpha(0);
            gameObject().sendMessage("FadeCompleted");
            co_return;
        }
        setAlpha(1 - t / fadeTime);
        co_await eng::NextFrame{};
    }
}

void DestroyAfterTime::start() {
    eng::destroy(&gameObject(), waitTime);
}

void DestroyOnFadeCompletion::FadeCompleted() {
    eng::destroy(&gameObject());
}

}  // namespace qv
