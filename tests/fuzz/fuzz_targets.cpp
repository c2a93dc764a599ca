/*
 * Feeds raw input bytes to the readers of scripts, scenes, content files, profiles, media and
 * server replies. Each target returns 0 whether or not the reader accepts the input, because a
 * refusal is a normal result. A fault shows as a crash, a sanitizer report or a __builtin_trap
 * where an accepted result breaks a rule. Readers that need files get them through a temporary
 * folder, and those that need an engine get a new one per input. targets() ties each function to
 * its name.
 */
#include "tests/fuzz/fuzz_targets.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ads/house_list_reply.h"
#include "ads/priority_list_reply.h"
#include "ads/seconds_reply.h"
#include "app/script.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_decode.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/platform/device_profile.h"
#include "engine/render/assets.h"
#include "engine/render/mesh_file.h"
#include "engine/render/picture_decoder.h"
#include "promo/redirect_link.h"
#include "promo/spot_list.h"
#include "services/qv_save.h"
#include "startup/pre_ad_address.h"
#include "tools/adserver/replies.h"

namespace qvfuzz {
namespace {

std::string text(const uint8_t* data, size_t size) {
    // Built from pointer and size, so zero bytes inside the input are kept.
    return {reinterpret_cast<const char*>(data), size};
}

// A content folder of this process's own, where file-based readers find the input.
const std::string& contentDir() {
    // The static initialiser runs once, on the first call, so the returned reference stays valid.
    // The process id in the name keeps parallel runs from overwriting each other's input.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("qv-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

std::string writeInput(const std::string& name, const std::string& bytes) {
    const std::string path = contentDir() + "/" + name;
    // Truncation drops the tail of a longer earlier input under the same name. The temporary
    // stream closes here, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

// A fresh headless engine per input: nothing carries over, and its objects go with it.
std::unique_ptr<eng::Engine> freshEngine() {
    // Captured lines would otherwise pile up over many inputs.
    eng::log::clearCaptured();
    eng::EngineConfig config;
    config.contentDir = contentDir();
    return std::make_unique<eng::Engine>(config);
}

}  // namespace

int script(const uint8_t* data, size_t size) {
    player::ParseError error;
    (void)player::parseScript(text(data, size), error);
    return 0;
}

int sceneFile(const uint8_t* data, size_t size) {
    auto engine = freshEngine();
    // The same bytes as a scene file and as a template file (which may name itself).
    const std::string path = writeInput("fuzz.json", text(data, size));
    // Collects pointers from both loads. Declared after the engine, it is gone before the engine
    // is destroyed.
    std::vector<eng::GameObject*> created;
    (void)eng::loadSceneFile(*engine, path, engine->scenes().activeScene(), created);
    (void)eng::loadTemplateFile(*engine, path, nullptr, created);
    return 0;
}

int contentFile(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string body = text(data + 1, size - 1);
    auto engine = freshEngine();
    std::string error;
    // The first byte picks the reader and the rest is its input: a byte of 6 gives 6 % 4 = 2, the
    // controller reader. Changing the divisor can send existing seeds to a different reader.
    switch (data[0] % 4) {
        case 0:
            (void)eng::parseMeshFile(body, "fuzz");
            break;
        case 1:
            (void)eng::AnimationClip::parse(body, error);
            break;
        // Whatever name the input asks for, the callback answers with one path that no code here
        // writes, so the input cannot choose which file is opened.
        case 2:
            (void)eng::AnimatorController::parse(
                body, [](const std::string&) { return contentDir() + "/none.json"; }, error);
            break;
        default:
            (void)eng::loadMaterialFile(writeInput("fuzz.mat.json", body));
            break;
    }
    return 0;
}

int deviceProfile(const uint8_t* data, size_t size) {
    eng::log::clearCaptured();
    eng::DeviceProfile profile;
    std::string error;
    (void)profile.applyJson(text(data, size), &error);
    return 0;
}

int serverConfig(const uint8_t* data, size_t size) {
    adserver::ServerConfig config;
    std::string error;
    (void)adserver::parseConfig(text(data, size), config, &error);
    return 0;
}

int picture(const uint8_t* data, size_t size) {
    eng::DecodedPicture out;
    std::string error;
    (void)eng::decodePicture({data, size}, out, error);
    return 0;
}

int audio(const uint8_t* data, size_t size) {
    std::string error;
    std::shared_ptr<eng::AudioClip> clip = eng::decodeAudio({data, size}, "fuzz", error);
    // A null clip means the bytes were refused, which leaves nothing to play.
    if (!clip) return 0;
    // Played as a mixer plays it: a second of a long clip through its stream, or the whole of a
    // short one decoded.
    eng::AudioMixer mixer(48000);
    eng::MixTable& table = mixer.edit();
    table.count = 1;
    table.voices[0].clip = clip;
    table.voices[0].generation = 1;
    // Looping keeps a clip shorter than a second sounding through all ten blocks, so the jump from
    // its end to its start is played too.
    table.voices[0].loop = true;
    // The voice gets its stream or decoded samples before publish(), so the mixer is handed a
    // complete entry.
    if (clip->streams())
        table.voices[0].stream = eng::AudioStream::open(clip);
    else
        clip->decodeSamples();
    mixer.publish();
    // Two floats per frame for stereo. Ten blocks of 4800 frames make 48000, one second at the
    // mixer's rate.
    std::vector<float> out(2 * 4800);
    for (int block = 0; block < 10; ++block) mixer.render(out.data(), 4800);
    return 0;
}

int replyGrammar(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string reply = text(data + 1, size - 1);
    // As in contentFile, the first byte chooses: 7 % 5 = 2 runs both priority list readers on the
    // same reply.
    switch (data[0] % 5) {
        case 0:
            // Only an accepted address goes on to the name step, so that step sees just what the
            // reader lets through.
            if (auto address = qv::readPreAdAddress(reply))
                (void)qv::pictureNameOf(address->fileName);
            break;
        case 1:
            if (auto link = qv::readRedirectLink(reply)) {
                (void)qv::storeFormOfLink(*link);
                (void)qv::storeQueryOfLink(*link);
            }
            break;
        case 2: {
            // A list longer than its size would walk past the orchestrator's slots.
            if (qv::readStartUpPriorityList(reply).entries.size() > qv::kPriorityListSize)
                __builtin_trap();
            if (qv::readRequestPriorityList(reply).entries.size() > qv::kPriorityListSize)
                __builtin_trap();
            break;
        }
        case 3:
            (void)qv::readSeconds(reply);
            break;
        default:
            // An empty list is skipped, as there is nothing to pick. The random source is seeded
            // with the input size, so a given input repeats the same pick.
            if (auto list = qv::readSpotList(reply); list && !list->names.empty()) {
                qv::WeightedPick pick(list->names.size());
                eng::RandomSource random(static_cast<uint64_t>(size));
                // A pick outside the list would read past it in the spots.
                if (pick.pick(random) >= list->names.size()) __builtin_trap();
            }
            break;
    }
    return 0;
}

int houseList(const uint8_t* data, size_t size) {
    const std::optional<qv::HouseList> list = qv::readHouseList(text(data, size));
    if (!list) return 0;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
    // negative and pass for control characters.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (list->name.empty() || std::any_of(list->name.begin(), list->name.end(), control))
        __builtin_trap();
    // The separator divides the fields, so one left inside a field means the split went wrong.
    for (const std::string* field : {&list->name, &list->portraitUrl, &list->landscapeUrl})
        if (field->find(qv::kHouseListSeparator) != std::string::npos) __builtin_trap();
    // A name the cache takes keeps both of its files inside the cache folder.
    if (qv::QVSave::IsSafeFileName(list->name)) {
        // The folder is compared as text only and nothing touches the disk. Were a name like
        // "../x" accepted, the path would normalise to /cache/x.jpg, whose parent is /cache, and
        // the check would trap.
        const std::filesystem::path folder = "/cache/it";
        for (const char* suffix : {".jpg", "_landscape.jpg"})
            if ((folder / (list->name + suffix)).lexically_normal().parent_path() != folder)
                __builtin_trap();
    }
    return 0;
}

std::span<const NamedTarget> targets() {
    // Static storage keeps the returned span valid after the call. A new row also needs a corpus
    // folder of the same name with at least one seed, or the replay test fails.
    static constexpr NamedTarget kAll[] = {
        {"script", script},
        {"scene_file", sceneFile},
        {"content_file", contentFile},
        {"device_profile", deviceProfile},
        {"server_config", serverConfig},
        {"picture", picture},
        {"audio", audio},
        {"reply_grammar", replyGrammar},
        {"house_list", houseList},
    };
    return kAll;
}

}  // namespace qvfuzz
