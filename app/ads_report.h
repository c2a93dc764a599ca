#pragma once
// The end-of-run report's lines on ads: every full-screen ad that came on screen (kind, unit id,
// network, how it ended) and the banners shown (unit id, size, position, showings and taps).
#include <cstdio>

#include "engine/core/engine.h"

namespace player {

void printAdsReport(eng::Engine& engine, std::FILE* out);

}  // namespace player
