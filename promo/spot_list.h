#pragma once
// The app spot's and shop spot's list reply: the period in seconds, then the picture names, all
// separated by "," ("120,a,b,c"). A pure reading, apart from the spots that fetch it, and the
// weighted pick over its names. Never throws; a reply it cannot read answers nothing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"

namespace qv {

// Only the first ten names can ever be picked: later ones are dropped while reading, so that no
// picture is fetched for a name that is never shown.
inline constexpr size_t kSpotListMaxNames = 10;

struct SpotList {
    int period = 0;  // as sent; callers take it only when above 10
    std::vector<std::string> names;
};

// Nothing for a reply without "," or whose first field is not a decimal 32-bit integer. The
// reply's line end is ignored. A name that is empty, holds a control character, or whose
// picture file (name + ".png") is not a safe cache file name is skipped; names are otherwise
// taken as they stand.
std::optional<SpotList> readSpotList(std::string_view reply);

// The first name entered 10 times, the second 9 times, ... the tenth once: at most 55 entries,
// each an index into the names.
class WeightedPick {
public:
    WeightedPick() = default;
    explicit WeightedPick(size_t nameCount);

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    // The name index at an entry of the list.
    size_t entry(size_t at) const { return entries_[at]; }
    // A uniformly random entry's name index; the list must not be empty.
    size_t pick(eng::RandomSource& random) const;

private:
    static constexpr size_t kMaxEntries = 55;
    unsigned char entries_[kMaxEntries] = {};
    size_t size_ = 0;
};

}  // namespace qv
