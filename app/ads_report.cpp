/*
 * Merges two lists into one in the order shown. Each house ad carries the number of SDK ads that
 * came before it, and that count alone decides its place. Banners follow, and only when the ads
 * subsystem exists.
 */
#include "app/ads_report.h"

#include "ads/house_ads_shown.h"
#include "engine/platform/ads/ads_system.h"

namespace player {

void printAdsReport(eng::Engine& engine, std::FILE* out) {
    auto* ads = engine.subsystem<eng::ads::AdsSystem>();
    const auto& house = qv::HouseAdsShown::current().shown();
    if (!ads && house.empty()) return;
    const size_t sdkCount = ads ? ads->shownAds().size() : 0;
    std::fprintf(out, "report: ads shown: %zu\n", sdkCount + house.size());
    // The app's own ads go in where they came, between the SDK's.
    size_t next = 0;
    auto printHouseUpTo = [&](size_t sdkShown) {
        // `next` keeps its place between calls, so no house ad prints twice. One with sdkAdsBefore
        // 1 waits for the call with 1, which falls between SDK ads 0 and 1.
        for (; next < house.size() && house[next].sdkAdsBefore <= sdkShown; ++next) {
            const qv::HouseAdShown& h = house[next];
            if (h.name.empty())
                std::fprintf(out, "  %s (house): %s\n", h.kind.c_str(), h.ending.c_str());
            else
                std::fprintf(out, "  %s %s (house): %s%s\n", h.kind.c_str(), h.name.c_str(),
                             h.ending.c_str(), h.clicked ? ", clicked" : "");
        }
    };
    for (size_t i = 0; i < sdkCount; ++i) {
        printHouseUpTo(i);
        const auto& ad = ads->shownAds()[i];
        std::fprintf(out, "  %s %s (%s): %s\n", eng::ads::kindName(ad.kind), ad.unitId.c_str(),
                     ad.network.c_str(), eng::ads::describe(ad).c_str());
    }
    // House ads shown after the last SDK ad, or all of those counted from 0 when there was none.
    printHouseUpTo(sdkCount);
    if (!ads) return;
    std::fprintf(out, "report: banners shown: %zu\n", ads->bannersShown().size());
    for (const auto& b : ads->bannersShown())
        std::fprintf(out, "  %s %s at the %s: shown %d, tapped %d\n", b.unitId.c_str(),
                     b.size.c_str(), eng::ads::positionName(b.position), b.shown, b.taps);
}

}  // namespace player
