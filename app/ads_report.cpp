#include "app/ads_report.h"

#include "engine/platform/ads/ads_system.h"

namespace player {

void printAdsReport(eng::Engine& engine, std::FILE* out) {
    auto* ads = engine.subsystem<eng::ads::AdsSystem>();
    if (!ads) return;
    std::fprintf(out, "report: ads shown: %zu\n", ads->shownAds().size());
    for (const auto& ad : ads->shownAds())
        std::fprintf(out, "  %s %s (%s): %s\n", eng::ads::kindName(ad.kind), ad.unitId.c_str(),
                     ad.network.c_str(), eng::ads::describe(ad).c_str());
    std::fprintf(out, "report: banners shown: %zu\n", ads->bannersShown().size());
    for (const auto& b : ads->bannersShown())
        std::fprintf(out, "  %s %s at the %s: shown %d, tapped %d\n", b.unitId.c_str(),
                     b.size.c_str(), eng::ads::positionName(b.position), b.shown, b.taps);
}

}  // namespace player
