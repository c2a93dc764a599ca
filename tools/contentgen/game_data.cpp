/*
 * Composes the game's JSON data files as strings and writes them below data/. Each builder fills
 * an ordered JSON value, whose keys stay in insertion order, so the same input gives the same
 * bytes. File references are put together from numbers and names alone, and nothing here checks
 * that the files exist, so the naming patterns must match those of the code that writes them.
 */
#include "game_data.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "animations.h"
#include "generate.h"
#include "rng.h"
#include "sounds.h"
#include "textures.h"
#include "toys.h"

namespace contentgen {

namespace {
using nlohmann::ordered_json;

std::string path(const std::string& relative) {
    return "generated/" + relative;
}

// The detour through unsigned char matters because std::tolower is undefined for negative values
// other than EOF.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::vector<std::vector<int>> eggToyLists() {
    std::vector<std::vector<int>> lists(kEggSkinCount);
    // Dealing the toys out in turn guarantees that each one appears in some egg before chance
    // plays a part. With 25 skins, skin 0 starts with 1, 26 and 51, and skin 4 with 5 and 30.
    for (int n = 1; n <= kToyCount; ++n) lists[(n - 1) % kEggSkinCount].push_back(n);
    // The fixed seed repeats the same lists on each run. One generator serves the skins in order,
    // so a change to an early list shifts the draws of those after it.
    Rng rng(2024);
    for (auto& list : lists)
        while (static_cast<int>(list.size()) < kToysPerEgg) {
            int n = 1 + rng.below(kToyCount);
            // A number already in the list is drawn again, so the loop can end only while
            // kToyCount is at least kToysPerEgg.
            if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
        }
    for (auto& list : lists) std::sort(list.begin(), list.end());
    return lists;
}

std::string eggToysJson() {
    ordered_json skins = ordered_json::array();
    auto lists = eggToyLists();
    for (int s = 0; s < kEggSkinCount; ++s)
        skins.push_back({{"skin", s},
                         {"texture", path("textures/egg_skin_" + twoDigits(s) + ".png")},
                         {"toys", lists[s]}});
    ordered_json j;
    j["skins"] = skins;
    return j.dump(1) + "\n";
}

std::string toyCatalogueJson() {
    ordered_json toys = ordered_json::array();
    for (int n = 1; n <= kToyCount; ++n) {
        std::string id = "toy_" + twoDigits(n);
        ordered_json sounds = ordered_json::array();
        // Voice files are numbered from 1, hence v + 1.
        for (int v = 0; v < kToyVoiceCount; ++v)
            sounds.push_back(path("sounds/toys/" + id + "_" + std::to_string(v + 1) + ".ogg"));
        // The clip keeps its name as given, while the file name uses it in lower case.
        ordered_json clips = ordered_json::array();
        for (const std::string& c : toyClipNames(n))
            clips.push_back(
                {{"name", c}, {"clip", path("animations/" + id + "_" + lower(c) + ".json")}});
        // The click sound alternates with the toy number: 1 + n % 2 gives click_2 for odd toys and
        // click_1 for even ones.
        toys.push_back(
            {{"ItemID", n},
             {"family", familyName(toyFamily(n))},
             {"albumPage", albumPage(n)},
             {"mesh", path("meshes/" + id + ".mesh")},
             {"texture", path("textures/" + id + "_palette.png")},
             {"bodyChild", "Body"},
             {"animations", clips},
             {"animator", path("animators/" + id + ".json")},
             {"sounds", sounds},
             {"albumPicture", path("album/" + id + ".png")},
             {"albumSound", path("sounds/album/" + id + ".ogg")},
             {"throwSound", path("sounds/throw.ogg")},
             {"clickSound", path("sounds/click_" + std::to_string(1 + n % 2) + ".ogg")}});
    }
    ordered_json j;
    j["toys"] = toys;
    return j.dump(1) + "\n";
}

std::string messagesJson() {
    ordered_json j;
    j["Stage1"] = {"Super!", "Well done!", "Shiny!", "You did it!", "Hooray!"};
    j["Stage2"] = {"Great!", "Crack!", "Wow!", "Amazing!", "Yummy!"};
    j["Stage3"] = {"A surprise!", "Look at that!", "So cute!", "Fantastic!", "Yay, a new friend!"};
    return j.dump(1) + "\n";
}

std::string musicListsJson() {
    // The volume belongs to the list entry, not to the track: music_01 plays at 0.6 in one list
    // and at 0.5 in another. Both inner pairs start with a string, which is why the braces become
    // a JSON object.
    auto clip = [](const char* name, double volume) {
        return ordered_json{{"Ac", path(std::string("music/") + name + ".ogg")},
                            {"Volume", volume}};
    };
    ordered_json j;
    // Explicit arrays: a braced list of one value is that value under clang, a list under GCC.
    j["home"] = ordered_json::array({clip("music_01", 0.6), clip("music_03", 0.55)});
    j["test"] = ordered_json::array({clip("music_02", 0.5), clip("music_01", 0.5)});
    j["album"] = ordered_json::array({clip("music_03", 0.6)});
    return j.dump(1) + "\n";
}

void writeGameData(OutputFiles& out) {
    out.text("data/egg_toys.json", eggToysJson());
    out.text("data/toys.json", toyCatalogueJson());
    out.text("data/messages.json", messagesJson());
    out.text("data/music.json", musicListsJson());
}

}  // namespace contentgen
