/*
 * Keeps lists of labels by name in one process-wide map, built on first use.
 */
#include "engine/core/script_answers.h"

#include <map>

namespace eng::ScriptAnswers {

namespace {
std::map<std::string, std::vector<std::string>, std::less<>>& answers() {
    static std::map<std::string, std::vector<std::string>, std::less<>> all;
    return all;
}
}  // namespace

void publish(std::string_view name, std::vector<std::string> labels) {
    answers()[std::string(name)] = std::move(labels);
}

void withdraw(std::string_view name) {
    if (auto it = answers().find(name); it != answers().end()) answers().erase(it);
}

// The pointer leads into the map itself: publishing the same name again changes the list behind
// it, and withdrawing that name ends its life.
const std::vector<std::string>* find(std::string_view name) {
    auto it = answers().find(name);
    return it == answers().end() ? nullptr : &it->second;
}

}  // namespace eng::ScriptAnswers
