#pragma once
// The background music player: one player lives for the whole run and keeps playing; each
// scene can bring a player of its own whose list the running player then picks from.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace qv {

struct clsAudio {
    std::shared_ptr<eng::AudioClip> Ac;
    float Volume = 1;  // 0 to 1
};

class PlayBackgroundSound : public eng::Component {
    ENG_COMPONENT(PlayBackgroundSound, eng::Component)
public:
    std::vector<clsAudio> Clips;
    static inline eng::Ref<PlayBackgroundSound> Instance;

    // Plays one entry of `list`, drawn uniformly; an empty list keeps what plays.
    void playFrom(const std::vector<clsAudio>& list);
    // The source the music plays on (added when the object has none).
    eng::AudioSource& source();

    void start() override;
};

}  // namespace qv

namespace eng {
// An entry is written {"Ac": "generated/music/music_01.ogg", "Volume": 0.6}.
template <>
struct FieldCodec<qv::clsAudio> {
    static bool read(qv::clsAudio& v, const FieldReader& r, std::string& error);
    static std::string print(const qv::clsAudio& v);
};
}  // namespace eng
