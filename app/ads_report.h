#pragma once
// The end-of-run report's lines on ads: every full-screen ad that came on screen, the ads SDK's
// (kind, unit id, network, how it ended) and the app's own (the house interstitial by its
// picture, the no-connection screen) in the order shown, and the banners shown (unit id, size,
// position, showings and taps).
#include <cstdio>

#include "engine/core/engine.h"

namespace player {

void printAdsReport(eng::Engine& engine, std::FILE* out);

}  // namespace player
