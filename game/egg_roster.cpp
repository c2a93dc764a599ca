/*
 * Keeps in the settings store which skin stands in which home slot and which skins have been
 * opened. The slots read their assignment on start, shuffling first if that has never happened,
 * and a click records the skin id and loads the "test" scene. There the roster component reads
 * that id back and dresses the egg model with the matching texture.
 */
#include "game/egg_roster.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"

namespace qv {

namespace roster {
// The suffix keeps this apart from the opened flag of the same number: "SkinIndex-3SK" against
// "SkinIndex-3".
std::string assignmentKey(int slot) {
    return "SkinIndex-" + std::to_string(slot) + "SK";
}
std::string openedKey(int id) {
    return "SkinIndex-" + std::to_string(id);
}
}  // namespace roster

namespace {
void setMainTexture(eng::GameObject* object, const std::shared_ptr<eng::Texture>& texture) {
    if (!object) return;
    if (auto* renderer = object->getComponent<eng::MeshRenderer>())
        if (auto material = renderer->material()) material->setMainTexture(texture);
}
}  // namespace

ENG_REGISTER(LoadSurpriseEgg) {
    b.field("Skins", &LoadSurpriseEgg::Skins)
        .field("obj1", &LoadSurpriseEgg::obj1)
        .field("obj2", &LoadSurpriseEgg::obj2);
}

void LoadSurpriseEgg::ReloadAllEggs() {
    std::vector<int> pool;
    for (int id = 0; id < roster::kEggCount; ++id) pool.push_back(id);
    for (int slot = 0; slot < roster::kEggCount; ++slot) {
        // Opened flags are keyed by skin id, not slot, but both run from 0 to 24, so this loop
        // clears each of them.
        eng::Settings::setInt(roster::openedKey(slot), 0);
        const int pick = eng::Random::range(0, static_cast<int>(pool.size()));
        eng::Settings::setInt(roster::assignmentKey(slot), pool[pick]);
        // Removing the drawn id keeps skins from repeating: if slot 0 draws index 3 it gets skin
        // 3, and index 3 then holds skin 4 for slot 1. The last slot takes the one id left.
        pool.erase(pool.begin() + pick);
    }
}

void LoadSurpriseEgg::shuffleOnFirstStart() {
    if (eng::Settings::getInt(roster::kFirstLoadedKey, 0) != 0) return;
    eng::Settings::setInt(roster::kFirstLoadedKey, 1);
    ReloadAllEggs();
}

const clsEggSkins* LoadSurpriseEgg::skin(int eggID) const {
    for (const clsEggSkins& s : Skins)
        if (s.eggID == eggID) return &s;
    return nullptr;
}

void LoadSurpriseEgg::start() {
    shuffleOnFirstStart();
    // On the home screen the slots dress themselves, so the roster stops here and does not make
    // itself the Instance.
    if (eng::Engine::current().scenes().activeScene().name() == "home") return;
    const int played = eng::Settings::getInt(roster::kPlayedSkinKey, 0);
    eng::log::info("SkinIndex " + std::to_string(played));
    if (const clsEggSkins* s = skin(played)) {
        setMainTexture(obj2.get(), s->texture);
        setMainTexture(obj1.get(), s->texture);
    } else {
        eng::log::error("LoadSurpriseEgg: no skin with eggID " + std::to_string(played) +
                        " in the roster");
    }
    Instance = this;
}

ENG_REGISTER(EggSelection) {
    b.field("index_", &EggSelection::index_).field("LSE", &EggSelection::LSE);
}

void EggSelection::start() {
    LoadEgg();
}

void EggSelection::LoadEgg() {
    // The roster's first-start shuffle comes before any slot reads its assignment, whichever
    // of the two starts first, so the very first visit shows every skin.
    LoadSurpriseEgg::shuffleOnFirstStart();
    const int assigned = eng::Settings::getInt(roster::assignmentKey(index_), -1);
    // A missing assignment, roster reference or skin leaves the slot undressed, with index_ still
    // the authored number.
    const clsEggSkins* s = assigned != -1 && LSE ? LSE->skin(assigned) : nullptr;
    if (s) {
        for (auto* renderer : gameObject().getComponentsInChildren<eng::MeshRenderer>())
            if (auto material = renderer->material()) material->setTexture("_MainTex", s->texture);
        // From here index_ is the skin id, which the opened check below and the click handler rely
        // on.
        index_ = assigned;
    }
    if (eng::Settings::getInt(roster::openedKey(index_), 0) == 1) eng::destroy(&gameObject());
}

void EggSelection::onMouseUpAsButton() {
    eng::Settings::setInt(roster::kPlayedSkinKey, index_);
    eng::Engine::current().scenes().loadScene("test");
    eng::Settings::setInt(roster::openedKey(index_), 1);
}

}  // namespace qv

namespace eng {

bool FieldCodec<qv::clsEggSkins>::read(qv::clsEggSkins& v, const FieldReader& r,
                                       std::string& error) {
    // Filled apart from v, so a member that fails to read leaves the caller's skin unchanged.
    qv::clsEggSkins out;
    if (!codec::readMember(r, "eggID", out.eggID, error)) return false;
    if (!codec::readMember(r, "texture", out.texture, error)) return false;
    if (!codec::readMember(r, "Giftes", out.Giftes, error)) return false;
    v = std::move(out);
    return true;
}

std::string FieldCodec<qv::clsEggSkins>::print(const qv::clsEggSkins& v) {
    return "{eggID: " + std::to_string(v.eggID) +
           ", texture: " + FieldCodec<std::shared_ptr<Texture>>::print(v.texture) +
           ", Giftes: " + FieldCodec<std::vector<std::string>>::print(v.Giftes) + "}";
}

}  // namespace eng
