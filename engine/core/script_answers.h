#pragma once
// Answers that a component publishes for the player's scripts only: the labels of the controls
// a grown-up taps, in order, to pass a question meant to keep children out. The app itself never
// reads them back; a scripted run taps them with the player's `tap-answer NAME`.
#include <string>
#include <string_view>
#include <vector>

namespace eng::ScriptAnswers {

// Replaces the answer under `name`.
void publish(std::string_view name, std::vector<std::string> labels);
// Removes it; withdrawing an answer that is not there does nothing.
void withdraw(std::string_view name);
// Null when nothing is published under `name`.
const std::vector<std::string>* find(std::string_view name);

}  // namespace eng::ScriptAnswers
