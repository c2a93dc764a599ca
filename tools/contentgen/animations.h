#pragma once
// Keyframed clips and animator controllers in the engine's JSON formats. Toy clips move the
// toy's child "Body" (which carries the mesh), so the toy object itself stays free to be
// placed and thrown by the game.
#include <string>
#include <vector>

namespace contentgen {

// At least two per toy; the first is the looping idle.
std::vector<std::string> toyClipNames(int number);
std::string toyClipJson(int number, const std::string& clipName);
// States in the order of the clips, each going on to the next on the trigger "PlayNext".
std::string toyAnimatorJson(int number);

// Capsule: "Top" lifts off on the trigger "isPopUp". Egg: "Left" and "Right" shells part on
// "isSplite". Rotate buttons pulse while the bool "P2" is true.
std::string capsuleAnimatorJson();
std::string eggAnimatorJson();
std::string rotateButtonAnimatorJson();

}  // namespace contentgen
