#pragma once
// What the app spot and the shop spot share: their server endpoints and cache places, the form
// of their list and picture requests, the list fetch, and a picture taken from the media cache,
// the shipped pictures or the server. Pictures from outside are decoded before they are kept:
// bytes that do not decode count as a failed download and are never cached.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/platform/web_request.h"
#include "engine/render/texture.h"
#include "promo/spot_list.h"

namespace qv {

class GlobalVariables;

// The endpoints and places of one kind of spot.
struct SpotKind {
    std::string_view listScript;   // on the Android host
    std::string_view pictureBase;  // picture = base + name + ".png"
    std::string_view redirectScript;
    std::string_view cacheCategory;  // media cache category
    std::string_view cacheRelative;  // the category's folder relative to the cache base
    std::string_view shippedFolder;  // resources that ship with the app
    std::string_view logPrefix;      // "Appspot: " or "Shopspot: "
    // Words in a spot's object name that mark another platform's spot, which never runs.
    std::span<const std::string_view> otherPlatforms;
    // The kind's fields of the global state.
    std::vector<std::string> GlobalVariables::*list;
    int GlobalVariables::*number;
    std::vector<std::shared_ptr<eng::Texture>> GlobalVariables::*pictures;
};

const SpotKind& appSpotKind();
const SpotKind& shopSpotKind();

// The app query fields, "spottype"="p" for a premium spot, then "pl"="y" and "version"="2".
eng::WebForm spotForm(bool premium);

// The list as text (links followed, 4 s / 10 s): the reply read into `out`. Each list read is
// kept in the kind's cache folder; when the request fails or the reply is unreadable, the list
// kept by an earlier fetch (of this run or an earlier one) stands in, else nothing.
eng::Routine fetchSpotList(const SpotKind& kind, eng::WebForm form, bool debugOn,
                           std::shared_ptr<std::optional<SpotList>> out);

// Where a picture comes from, in the order they are tried.
enum class PictureSource { None, Cache, Shipped, Network };

struct SpotPicture {
    std::shared_ptr<eng::Texture> texture;  // null: no picture
    PictureSource source = PictureSource::None;
};

// The picture `fileName` (name + ".png"): from the media cache, else from the shipped pictures,
// else downloaded (binary, 4 s / 15 s, kept across scene loads) and, once it decodes, written to
// the cache. With `pause`, 0.1 s passes between the steps as the spot's cycle has it. A name that
// is not a safe file name never touches the cache or the shipped pictures.
eng::Routine loadSpotPicture(const SpotKind& kind, std::string fileName, eng::WebForm form,
                             bool pause, bool debugOn, std::shared_ptr<SpotPicture> out);

// What one spot keeps between its cycles: the list (fetched once, or taken from the
// pre-download), the pre-download's count, the period between cycles, the weighted pick and
// when the last cycle started.
struct SpotCycle {
    std::vector<std::string> list;
    int number = 0;
    float period = 0;
    WeightedPick pick;
    bool picked = false;
    double reloadTimer = 0;  // real time

    // On creation: the spot's own period and, for an Android spot while the global state
    // exists, the kind's pre-downloaded list and count. True when that makes the spot active.
    bool adopt(const SpotKind& kind, std::string_view spotName, float ownPeriod);
    // When the spot is first enabled: whether its cycles start (the reload timer is then set).
    // They start while the global state exists, for a name that says "Android" and no other
    // platform (which clears `active`); in a family app a spot set to deactivate on it switches
    // its object off instead.
    bool starts(const SpotKind& kind, eng::Component& spot, bool deactivateOnFamilyApp,
                bool& active);
    // Whether a period has passed since the last cycle started; if so the next one starts now.
    bool dueAgain();
};

// One cycle's choice: the name picked and its picture (null when none was to be had).
struct SpotChoice {
    bool listed = false;  // false: there is no list, nothing is shown
    std::string name, fileName;
    std::shared_ptr<eng::Texture> picture;
};

// A cycle's pick: the list on the first cycle (after 0.1 s, the period from the reply when
// above 10, else the pre-download's count when above 10), a weighted name, and its picture from
// the pre-download when it has reached that name, else loaded as `loadSpotPicture` does.
// `owner` runs the steps as its routines.
eng::Routine chooseSpotPicture(eng::Component& owner, const SpotKind& kind, eng::WebForm form,
                               SpotCycle& cycle, bool debugOn, std::shared_ptr<SpotChoice> out);

// The persistent pre-download of a kind: the list once, then every picture in list order into
// the global state (an empty entry where none was to be had).
// `owner` runs the steps as its routines.
eng::Routine runSpotPreDownload(eng::Component& owner, const SpotKind& kind, bool debugOn);

// Whether an object name holds a word.
inline bool nameHas(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

}  // namespace qv
