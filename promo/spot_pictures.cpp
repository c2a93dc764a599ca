/*
 * Takes a spot from a server list to a decoded picture, with addresses, folders and global fields
 * supplied by a SpotKind. Two paths lead there: the pre-download fills the global state with names
 * and pictures, and a spot's own cycle uses those or loads for itself. Both go through
 * fetchSpotList and loadSpotPicture, which hand results back through a shared pointer that stays
 * empty when nothing was to be had. A SpotCycle is adopted first, then started, then asked when
 * the next cycle is due.
 */
#include "promo/spot_pictures.h"

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "engine/render/picture_decoder.h"
#include "services/ad_server.h"
#include "services/cached_file.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_save.h"
#include "services/qv_web.h"

namespace qv {

namespace {

constexpr std::string_view kAppSpotOtherPlatforms[] = {"IOS Premium", "IOS Free", "Windows Phone"};
// Words are matched anywhere in a spot's object name, with case counting, so the plain "Windows"
// here also covers a name that says "Windows Phone".
constexpr std::string_view kShopSpotOtherPlatforms[] = {"IOS", "Windows"};

const SpotKind kAppSpot{AdScript::appSpotList,
                        AdScript::appSpotPictures,
                        AdScript::appSpotRedirect,
                        "appspot",
                        "qv_sys_media/as/",
                        "_QuorvelBasic/as/",
                        "Appspot: ",
                        kAppSpotOtherPlatforms,
                        &GlobalVariables::appSpotlistArrayAndroid,
                        &GlobalVariables::appSpotNumberAndroid,
                        &GlobalVariables::appSpotsImgAndroid};

const SpotKind kShopSpot{AdScript::shopSpotList,
                         AdScript::shopSpotPictures,
                         AdScript::shopSpotRedirect,
                         "shopspot",
                         "",
                         "_QuorvelBasic/sh/",
                         "Shopspot: ",
                         kShopSpotOtherPlatforms,
                         &GlobalVariables::shopSpotlistArrayAndroid,
                         &GlobalVariables::shopSpotNumberAndroid,
                         &GlobalVariables::shopSpotsImgAndroid};

void debug(const SpotKind& kind, bool on, const std::string& line) {
    if (on) eng::log::info(std::string(kind.logPrefix) + line);
}

std::optional<std::string> readCacheFile(const SpotKind& kind, const std::string& fileName) {
    return readCachedFile(
        QVSave::createdirectories(std::string(kind.cacheCategory)) + "/" + fileName,
        kind.logPrefix.substr(0, kind.logPrefix.find(':')));
}

// The last list that arrived is kept beside the kind's pictures, so that a run without the
// network (or with an unreadable reply) still has the names whose pictures the cache holds.
std::string listCopyName(const SpotKind& kind) {
    // The category in the name keeps the two kinds' lists apart, and the ending keeps a list from
    // sharing a name with a picture, whose file ends in ".png".
    return std::string(kind.cacheCategory) + "_list.txt";
}

// Writes the grammar that readSpotList reads, so a period of 120 with names a and b becomes
// "120,a,b". A list without names becomes "120" alone, which has no comma and therefore reads back
// as nothing.
void keepListCopy(const SpotKind& kind, const SpotList& list) {
    std::string text = std::to_string(list.period);
    for (const std::string& name : list.names) text += "," + name;
    if (!QVSave::SaveData(std::string(kind.cacheRelative) + listCopyName(kind),
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        eng::log::warning(std::string(kind.logPrefix) +
                          "the list could not be kept for later runs");
}

// The copy is outside input like the reply it came from: it is read with the same grammar.
std::optional<SpotList> listCopy(const SpotKind& kind) {
    std::optional<std::string> text = readCacheFile(kind, listCopyName(kind));
    if (!text) return std::nullopt;
    std::optional<SpotList> list = readSpotList(*text);
    if (!list)
        eng::log::warning(std::string(kind.logPrefix) +
                          "the kept list is unreadable; it is not used");
    return list;
}

}  // namespace

const SpotKind& appSpotKind() {
    return kAppSpot;
}
const SpotKind& shopSpotKind() {
    return kShopSpot;
}

// The period is set even when the answer is false. The names are copied, so a pre-download that
// gets its list later does not reach this cycle; an empty copy makes chooseSpotPicture fetch the
// list itself.
bool SpotCycle::adopt(const SpotKind& kind, std::string_view spotName, float ownPeriod) {
    period = ownPeriod;
    const GlobalVariables* global = GlobalVariables::find();
    if (!nameHas(spotName, "Android") || !global) return false;
    list = global->*kind.list;
    number = global->*kind.number;
    return true;
}

bool SpotCycle::starts(const SpotKind& kind, eng::Component& spot, bool deactivateOnFamilyApp,
                       bool& active) {
    const GlobalVariables* global = GlobalVariables::find();
    // Without the global state `active` is left as it was; only the platform test below clears it.
    if (!global) return false;
    const std::string& name = spot.name();
    bool otherPlatform = !nameHas(name, "Android");
    for (std::string_view word : kind.otherPlatforms) otherPlatform |= nameHas(name, word);
    if (otherPlatform) {
        active = false;
        return false;
    }
    if (global->familyApp && deactivateOnFamilyApp) {
        spot.gameObject().setActive(false);
        return false;
    }
    reloadTimer = eng::Time::realtimeSinceStartup();
    return true;
}

bool SpotCycle::dueAgain() {
    const double now = eng::Time::realtimeSinceStartup();
    // With a period of 120 and a start at 50, the next cycle is due just after 170. The timer then
    // takes the current time, so a long gap brings one cycle, not one for each period missed.
    if (now <= reloadTimer + static_cast<double>(period)) return false;
    reloadTimer = now;
    return true;
}

eng::WebForm spotForm(bool premium) {
    eng::WebForm form;
    if (const GlobalVariables* global = GlobalVariables::find())
        addQueryFields(form, global->global_app_query);
    if (premium) form.add("spottype", "p");
    form.add("pl", "y").add("version", "2");
    return form;
}

// `kind` is kept by reference across the waits and must outlive the routine, as the two constants
// above do. `out` must arrive holding no list, because the fallback at the end runs only while it
// is empty.
eng::Routine fetchSpotList(const SpotKind& kind, eng::WebForm form, bool debugOn,
                           std::shared_ptr<std::optional<SpotList>> out) {
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(AdServer::androidUrl(kind.listScript), form, 4, 10);
    while (web && !web->status) co_await eng::NextFrame{};
    // The request object can be destroyed during the wait, so it is tested before its results are
    // read. This exit leaves `out` empty without trying the kept list.
    if (!web) {
        debug(kind, debugOn, "Get Icon List - Error: the request went with its scene");
        co_return;
    }
    if (web->error) {
        debug(kind, debugOn, "Get Icon List - Error: " + eng::log::outside(*web->error));
    } else if ((*out = readSpotList(web->textResult))) {
        debug(kind, debugOn, "Get Icon List: " + eng::log::outside(web->textResult));
        // Reached only for a reply that could be read, so a failed request or a bad reply leaves
        // the earlier copy in place.
        keepListCopy(kind, **out);
    } else {
        eng::log::warning(std::string(kind.logPrefix) + "the list reply is unreadable: \"" +
                          eng::log::outside(web->textResult, 80) + "\"");
    }
    web->destroyInstance();
    if (!*out && (*out = listCopy(kind)))
        eng::log::info(std::string(kind.logPrefix) +
                       "no list from the server; the last one kept is used");
}

// Tries the sources in turn, with `source` recording which one supplied the bytes; None after the
// local places means a download. `out` is cleared first and filled only at the very end, so each
// early exit leaves no texture and source None.
eng::Routine loadSpotPicture(const SpotKind& kind, std::string fileName, eng::WebForm form,
                             bool pause, bool debugOn, std::shared_ptr<SpotPicture> out) {
    *out = {};
    // readSpotList lets only safe names through; a name from elsewhere is checked again here.
    const bool safeName = QVSave::IsSafeFileName(fileName);
    std::string bytes;
    PictureSource source = PictureSource::None;
    if (pause) co_await eng::WaitRealSeconds{0.1f};
    if (safeName) {
        if (std::optional<std::string> cached = readCacheFile(kind, fileName)) {
            bytes = std::move(*cached);
            source = PictureSource::Cache;
            if (pause) co_await eng::WaitRealSeconds{0.1f};
        } else if (std::optional<std::vector<uint8_t>> shipped =
                       eng::Resources::loadBytes(std::string(kind.shippedFolder) + fileName)) {
            bytes.assign(shipped->begin(), shipped->end());
            source = PictureSource::Shipped;
            if (pause) co_await eng::WaitRealSeconds{0.1f};
        }
    }
    if (source == PictureSource::None) {
        eng::Ref<QVWeb> web = QVWeb::Instance();
        web->retrieveBinary(AdServer::androidUrl(kind.pictureBase) + fileName, form, 4, 15, true);
        while (web && !web->status) co_await eng::NextFrame{};
        if (!web || web->error) {
            debug(kind, debugOn,
                  "Get Icon - Error: " + fileName + ": " +
                      (web ? *web->error : std::string("the request is gone")));
            if (web) web->destroyInstance();
            co_return;
        }
        // Copied out because the request object is destroyed next, while decoding and caching
        // still need the bytes.
        bytes.assign(web->bytesResult.begin(), web->bytesResult.end());
        source = PictureSource::Network;
        web->destroyInstance();
        if (pause) co_await eng::WaitRealSeconds{0.1f};
    }

    // The job is polled once a frame, so the routine gives way to the game until decoding ends.
    std::shared_ptr<eng::PictureJob> job = eng::startPictureJob(bytes);
    while (!job->isDone()) co_await eng::NextFrame{};
    std::shared_ptr<eng::Texture> texture = job->takeTexture(fileName);
    if (!texture) {
        eng::log::warning(std::string(kind.logPrefix) + "the picture " +
                          eng::log::outside(fileName) + " does not decode: " + job->error());
        co_return;
    }
    // Only a picture that decodes is written to the cache, so a broken reply is fetched again
    // next time rather than kept for good.
    if (source == PictureSource::Network) {
        if (!safeName)
            eng::log::warning(std::string(kind.logPrefix) + "the picture name \"" + fileName +
                              "\" is not used in the media cache");
        else if (!QVSave::SaveData(
                     std::string(kind.cacheRelative) + fileName,
                     std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())))
            eng::log::warning(std::string(kind.logPrefix) + "the picture " + fileName +
                              " could not be cached");
    }
    texture->wrapMode = eng::TextureWrapMode::Clamp;
    texture->apply();
    out->texture = std::move(texture);
    out->source = source;
}

eng::Routine runSpotPreDownload(eng::Component& owner, const SpotKind& kind, bool debugOn) {
    const eng::WebForm form = spotForm(false);
    co_await eng::WaitRealSeconds{2};
    auto list = std::make_shared<std::optional<SpotList>>();
    co_await owner.startRoutine(fetchSpotList(kind, form, debugOn, list));
    GlobalVariables* global = GlobalVariables::find();
    if (!*list || !global) co_return;
    // The number stored is the reply's period, not a count of names. chooseSpotPicture reads it as
    // the period to take when above 10 and, when above 0, as the sign that a pre-download has
    // delivered a list.
    global->*kind.number = (*list)->period;
    global->*kind.list = (*list)->names;
    // Works from its own list because the global state may go between pictures. A failed picture
    // adds a null entry, which keeps positions matched: for a, b, c with b failing the entries are
    // a, null, c, and chooseSpotPicture looks pictures up by that index.
    for (const std::string& name : (*list)->names) {
        auto picture = std::make_shared<SpotPicture>();
        co_await owner.startRoutine(
            loadSpotPicture(kind, name + ".png", form, false, debugOn, picture));
        // The global state may have gone with a consent withdrawal meanwhile.
        global = GlobalVariables::find();
        if (!global) co_return;
        (global->*kind.pictures).push_back(picture->texture);
        debug(kind, debugOn, "pre-downloaded " + name + (picture->texture ? "" : " (no picture)"));
    }
}

eng::Routine chooseSpotPicture(eng::Component& owner, const SpotKind& kind, eng::WebForm form,
                               SpotCycle& cycle, bool debugOn, std::shared_ptr<SpotChoice> out) {
    // `picked` is set only once there are names, so a cycle that got no list tries the fetch again
    // next time, while a list once obtained serves the spot's later cycles.
    if (!cycle.picked) {
        if (cycle.list.empty()) {
            auto fetched = std::make_shared<std::optional<SpotList>>();
            co_await eng::WaitRealSeconds{0.1f};
            co_await owner.startRoutine(fetchSpotList(kind, form, debugOn, fetched));
            if (*fetched) {
                // A reply with period 120 sets 120 s; one with 10 or less leaves the spot's own
                // period.
                if ((*fetched)->period > 10) cycle.period = static_cast<float>((*fetched)->period);
                cycle.list = (*fetched)->names;
            }
        } else if (cycle.number > 10) {
            cycle.period = static_cast<float>(cycle.number);
        }
        if (cycle.list.empty()) {
            if (debugOn) eng::log::info(std::string(kind.logPrefix) + "no list, nothing shown");
            co_return;
        }
        // Three names give 10 + 9 + 8 = 27 entries, so the first name comes up 10 times in 27 on
        // average.
        cycle.pick = WeightedPick(cycle.list.size());
        cycle.picked = true;
    }
    out->listed = true;
    const size_t index = cycle.pick.pick(eng::Engine::current().random());
    out->name = cycle.list[index];
    out->fileName = out->name + ".png";
    const GlobalVariables* global = GlobalVariables::find();
    if (global && cycle.number > 0) {
        // A picture the pre-download has not reached yet is fetched as if there were none.
        const auto& names = global->*kind.list;
        const auto& pictures = global->*kind.pictures;
        // The index belongs to this cycle's own copy of the list, so the name is compared before
        // the global entry at that position is used.
        if (index < names.size() && names[index] == out->name && index < pictures.size()) {
            // This may be null when the pre-download got no picture; it is then handed on as it
            // is, with no new download in this cycle.
            out->picture = pictures[index];
            co_return;
        }
    }
    auto loaded = std::make_shared<SpotPicture>();
    co_await owner.startRoutine(loadSpotPicture(kind, out->fileName, form, true, debugOn, loaded));
    out->picture = loaded->texture;
}

}  // namespace qv
