#pragma once
// Clip reading shared by clip files and the clips written inside controller files.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"

namespace eng {

std::shared_ptr<AnimationClip> clipFromJson(const nlohmann::json& j, std::string& error);

}  // namespace eng
