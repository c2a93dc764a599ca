#pragma once
// The egg roster: 25 skins shuffled over the 25 slots of the home screen once per collection
// cycle, kept in the settings store, and the skin of the egg being played.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace qv {

namespace roster {
constexpr int kEggCount = 25;
inline constexpr std::string_view kFirstLoadedKey = "isFirstLoaded";
inline constexpr std::string_view kPlayedSkinKey = "SkinIndex";
// "SkinIndex-" + slot + "SK": the skin id standing in that slot this cycle (-1 when absent).
std::string assignmentKey(int slot);
// "SkinIndex-" + id: 1 once the egg of that skin id has been opened this cycle.
std::string openedKey(int id);
}  // namespace roster

// One egg skin, authored with the scene.
struct clsEggSkins {
    int eggID = 0;
    std::shared_ptr<eng::Texture> texture;
    std::vector<std::string> Giftes;  // toy templates (content paths)
};

// The roster, one per scene ("home" and "test").
class LoadSurpriseEgg : public eng::Component {
    ENG_COMPONENT(LoadSurpriseEgg, eng::Component)
public:
    std::vector<clsEggSkins> Skins;
    eng::Ref<eng::GameObject> obj1, obj2;              // shell parts of the play scene's egg model
    static inline eng::Ref<LoadSurpriseEgg> Instance;  // the play scene's roster

    // A new cycle: a uniformly random permutation of the skins over the slots, opened flags
    // cleared.
    static void ReloadAllEggs();
    // The first start ever shuffles once; later starts keep the assignment.
    static void shuffleOnFirstStart();
    // The first skin with that id, or null.
    const clsEggSkins* skin(int eggID) const;

    void start() override;
};

// One egg slot of the home screen.
class EggSelection : public eng::Component {
    ENG_COMPONENT(EggSelection, eng::Component)
public:
    int index_ = 0;  // authored slot number; the skin id once loaded
    eng::Ref<LoadSurpriseEgg> LSE;

    // Dresses the slot in its assigned skin, or removes it when that egg was opened.
    void LoadEgg();

    void start() override;
    void onMouseUpAsButton() override;
};

}  // namespace qv

namespace eng {
// A skin is written {"eggID": 3, "texture": "generated/eggs/skin3.png", "Giftes":
// ["templates/toys/t.json"]}.
template <>
struct FieldCodec<qv::clsEggSkins> {
    static bool read(qv::clsEggSkins& v, const FieldReader& r, std::string& error);
    static std::string print(const qv::clsEggSkins& v);
};
}  // namespace eng
