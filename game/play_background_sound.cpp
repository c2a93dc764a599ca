/*
 * Keeps one music source playing across scenes. The first player to start takes Instance and
 * survives scene changes; one that starts later hands it its list and destroys its own object. A
 * toy with a looping sound borrows the same source through source().
 */
#include "game/play_background_sound.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace qv {

ENG_REGISTER(PlayBackgroundSound) {
    b.field("Clips", &PlayBackgroundSound::Clips);
}

eng::AudioSource& PlayBackgroundSound::source() {
    if (auto* s = getComponent<eng::AudioSource>()) return *s;
    auto* s = gameObject().addComponent<eng::AudioSource>();
    // Only an added source is set to loop here; one already on the object keeps its own setting.
    s->loop = true;
    return *s;
}

void PlayBackgroundSound::playFrom(const std::vector<clsAudio>& list) {
    if (list.empty()) {
        eng::log::warning("PlayBackgroundSound: the music list of '" + gameObject().name() +
                          "' is empty; the music goes on");
        return;
    }
    const clsAudio& pick = list[eng::Random::range(0, static_cast<int>(list.size()))];
    eng::AudioSource& s = source();
    s.stop();
    s.volume = pick.Volume;
    s.clip = pick.Ac;
    s.play();
}

void PlayBackgroundSound::start() {
    if (PlayBackgroundSound* running = Instance.get(); running && running != this) {
        // The list belongs to this object, so it is handed over before the object is destroyed.
        running->playFrom(Clips);
        eng::destroy(&gameObject());
        return;
    }
    Instance = this;
    eng::Engine::current().scenes().dontDestroyOnLoad(&gameObject());
    playFrom(Clips);
}

}  // namespace qv

namespace eng {

bool FieldCodec<qv::clsAudio>::read(qv::clsAudio& v, const FieldReader& r, std::string& error) {
    // Read into a separate value, so a failed member leaves v unchanged.
    qv::clsAudio out;
    if (!codec::readMember(r, "Ac", out.Ac, error)) return false;
    if (!codec::readMember(r, "Volume", out.Volume, error)) return false;
    v = std::move(out);
    return true;
}

std::string FieldCodec<qv::clsAudio>::print(const qv::clsAudio& v) {
    return "{Ac: " + FieldCodec<std::shared_ptr<AudioClip>>::print(v.Ac) +
           ", Volume: " + FieldCodec<float>::print(v.Volume) + "}";
}

}  // namespace eng
