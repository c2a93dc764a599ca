/*
 * Builds an animator controller from JSON and shares loaded ones by path. parse reads parameters
 * first, then named clips, then layers, because conditions look up parameters and states look up
 * clips by name; within a layer the states come before the transitions, which refer to them by
 * index. Names are turned into hashes and indices here, so a running Animator needs no name lookup
 * to test a transition. The first error ends the parse with a null result and a message.
 */
#include "engine/anim/animator_controller.h"

#include "engine/anim/clip_json.h"
#include "engine/core/content_preload.h"
#include "engine/core/field_codecs.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace eng {

using nlohmann::json;

// Accepts the hash of a state's own name or of its full path, such as "Idle" or "Base.Idle"; -1
// when neither matches.
int AnimatorLayer::findState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(int hash) const {
    auto it = parameterIndex_.find(hash);
    return it == parameterIndex_.end() ? -1 : it->second;
}

namespace {

struct Parser {
    const AnimatorController::Resolver& resolve;
    std::string& error;
    std::unordered_map<std::string, std::shared_ptr<AnimationClip>> clips;

    bool fail(const std::string& text) {
        error = text;
        return false;
    }

    // j must be an object or a string, as get<std::string> throws on other types; both callers
    // check this. An object is an inline clip. A string is first taken as a name from "clips" and
    // only then as a path for the resolver, so a named clip hides a file of the same name.
    std::shared_ptr<AnimationClip> clipOf(const json& j, const std::string& where) {
        if (j.is_object()) {
            std::string e;
            auto c = clipFromJson(j, e);
            if (!c) error = where + ": " + e;
            return c;
        }
        std::string name = j.get<std::string>();
        if (auto it = clips.find(name); it != clips.end()) return it->second;
        auto c = loadAnimationClip(resolve(name));
        if (!c) error = where + ": no clip '" + name + "'";
        return c;
    }

    bool condition(const AnimatorController& ctl, const json& j, AnimatorCondition& out,
                   const std::string& where) {
        if (!j.is_object()) return fail(where + ": a condition is an object");
        static const std::pair<const char*, AnimatorParameterType> kinds[] = {
            {"trigger", AnimatorParameterType::Trigger},
            {"bool", AnimatorParameterType::Bool},
            {"int", AnimatorParameterType::Int},
            {"float", AnimatorParameterType::Float}};
        for (auto& [key, type] : kinds) {
            if (!j.contains(key)) continue;
            if (!j[key].is_string()) return fail(where + ": \"" + key + "\" names a parameter");
            std::string name = j[key].get<std::string>();
            // Needs the parameters to be parsed already; the index is what Animator uses to reach
            // its values.
            out.parameter = ctl.findParameter(animatorHash(name));
            if (out.parameter < 0) return fail(where + ": no parameter '" + name + "'");
            if (ctl.parameters[static_cast<size_t>(out.parameter)].type != type)
                return fail(where + ": parameter '" + name + "' is not a " + key);
            if (type == AnimatorParameterType::Trigger) {
                // A trigger counts as set when its value is not 0, the same test as for a true
                // bool.
                out.mode = ConditionMode::If;
                return true;
            }
            if (type == AnimatorParameterType::Bool) {
                bool is = true;
                if (!jsonfield::read(j, "is", is, error)) return fail(where + ": " + error);
                out.mode = is ? ConditionMode::If : ConditionMode::IfNot;
                return true;
            }
            static const std::pair<const char*, ConditionMode> modes[] = {
                {"greater", ConditionMode::Greater},
                {"less", ConditionMode::Less},
                {"equals", ConditionMode::Equals},
                {"notEqual", ConditionMode::NotEqual}};
            // Only one comparison is taken, the first found in table order: with "greater" 1 and
            // "less" 5 in one condition, "less" is ignored. A range needs two conditions.
            for (auto& [mkey, mode] : modes) {
                if (!j.contains(mkey)) continue;
                if (!jsonfield::toFloat(j[mkey], out.threshold))
                    return fail(where + ": \"" + mkey + "\" must be a finite number");
                // conditionsHold compares with == and !=, which suits whole numbers but seldom
                // matches a computed float.
                if (type == AnimatorParameterType::Float &&
                    (mode == ConditionMode::Equals || mode == ConditionMode::NotEqual))
                    return fail(where + ": a float condition is greater or less");
                out.mode = mode;
                return true;
            }
            return fail(where + ": an " + std::string(key) +
                        " condition needs greater, less, equals or notEqual");
        }
        return fail(where + ": a condition names a trigger, bool, int or float");
    }
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::parse(const std::string& text,
                                                              const Resolver& resolve,
                                                              std::string& error) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto ctl = std::make_shared<AnimatorController>();
    Parser p{resolve, error, {}};

    if (j.contains("parameters")) {
        const json& ps = j["parameters"];
        // The comma operator sets the message and then returns null; the same form is used below.
        if (!ps.is_array()) return error = "\"parameters\" must be a list", nullptr;
        for (const json& pj : ps) {
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string())
                return error = "a parameter needs a name", nullptr;
            AnimatorParameter param;
            param.name = pj["name"].get<std::string>();
            param.hash = animatorHash(param.name);
            std::string type = "bool";
            if (!jsonfield::read(pj, "type", type, error))
                return error = "parameter '" + param.name + "': " + error, nullptr;
            if (type == "trigger")
                param.type = AnimatorParameterType::Trigger;
            else if (type == "bool")
                param.type = AnimatorParameterType::Bool;
            else if (type == "int")
                param.type = AnimatorParameterType::Int;
            else if (type == "float")
                param.type = AnimatorParameterType::Float;
            else
                return error = "parameter '" + param.name + "': unknown type '" + type + "'",
                       nullptr;
            // Defaults end up as floats: true is 1 and false 0. A trigger can start out set this
            // way.
            if (pj.contains("default")) {
                const json& d = pj["default"];
                if (d.is_boolean())
                    param.defaultValue = d.get<bool>() ? 1.f : 0.f;
                else if (!jsonfield::toFloat(d, param.defaultValue))
                    return error = "parameter '" + param.name +
                                   "': \"default\" must be true, false or a finite number",
                           nullptr;
            }
            // The index is taken before the push, while size() is still the position of the new
            // entry. A repeated name ends up pointing to its last entry.
            ctl->parameterIndex_[param.hash] = static_cast<int>(ctl->parameters.size());
            ctl->parameters.push_back(std::move(param));
        }
    }

    if (j.contains("clips")) {
        if (!j["clips"].is_object()) return error = "\"clips\" must map names to clips", nullptr;
        for (auto& [name, cj] : j["clips"].items()) {
            if (!cj.is_object() && !cj.is_string())
                return error = "clip '" + name + "': a clip or a path", nullptr;
            auto clip = p.clipOf(cj, "clip '" + name + "'");
            // clipOf has already filled error through the Parser's reference.
            if (!clip) return nullptr;
            // An inline clip without its own name takes its key here; a clip from a file was
            // already named by the loader.
            if (clip->name.empty()) clip->name = name;
            // Entries read later and the states can now use the name, so {"A": "a.json", "B": "A"}
            // makes both names share one clip.
            p.clips[name] = clip;
        }
    }

    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        return error = "a controller needs a list of layers", nullptr;
    for (const json& lj : j["layers"]) {
        AnimatorLayer layer;
        const std::string lnum = "layer " + std::to_string(ctl->layers.size());
        if (!lj.is_object()) return error = lnum + ": not an object", nullptr;
        // Only the first layer gets a default name; the others must give one.
        layer.name = ctl->layers.empty() ? "Base" : "";
        float weight = 1.f;
        if (!jsonfield::read(lj, "name", layer.name, error) ||
            !jsonfield::read(lj, "weight", weight, error))
            return error = lnum + ": " + error, nullptr;
        if (layer.name.empty()) return error = lnum + " needs a name", nullptr;
        // The first layer has full weight whatever the file says, and stepLayer uses 1 for it as
        // well.
        layer.weight = ctl->layers.empty() ? 1.f : weight;
        std::string lw = "layer '" + layer.name + "'";
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            return error = lw + " needs a list of states", nullptr;
        for (const json& sj : lj["states"]) {
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
                return error = lw + ": a state needs a name", nullptr;
            AnimatorState s;
            s.name = sj["name"].get<std::string>();
            s.shortNameHash = animatorHash(s.name);
            s.fullPathHash = animatorHash(layer.name + "." + s.name);
            if (!jsonfield::read(sj, "speed", s.speed, error))
                return error = lw + ": state '" + s.name + "': " + error, nullptr;
            // A state may have no clip; it then adds nothing to the pose.
            if (sj.contains("clip")) {
                const json& cj = sj["clip"];
                if (!cj.is_object() && !cj.is_string())
                    return error = lw + ": state '" + s.name + "': bad clip", nullptr;
                s.clip = p.clipOf(cj, lw + ": state '" + s.name + "'");
                if (!s.clip) return nullptr;
            }
            // Checked before the push, so the state is not compared with itself.
            if (layer.findState(s.shortNameHash) >= 0)
                return error = lw + ": two states named '" + s.name + "'", nullptr;
            layer.states.push_back(std::move(s));
        }
        // Without "default" the first state is used; the list was checked above to have one.
        std::string def = layer.states[0].name;
        if (!jsonfield::read(lj, "default", def, error)) return error = lw + ": " + error, nullptr;
        layer.defaultState = layer.findState(animatorHash(def));
        if (layer.defaultState < 0) return error = lw + ": no default state '" + def + "'", nullptr;
        // All states of the layer are in place now, so a transition may name a state listed after
        // its own, and the indices stay valid because the list no longer grows.
        if (lj.contains("transitions")) {
            if (!lj["transitions"].is_array())
                return error = lw + ": \"transitions\" must be a list", nullptr;
            int index = 0;
            for (const json& tj : lj["transitions"]) {
                std::string tw = lw + ": transition " + std::to_string(index++);
                if (!tj.is_object()) return error = tw + ": not an object", nullptr;
                std::string from, to;
                if (!jsonfield::read(tj, "from", from, error) ||
                    !jsonfield::read(tj, "to", to, error))
                    return error = tw + ": " + error, nullptr;
                AnimatorTransition t;
                t.to = layer.findState(animatorHash(to));
                if (t.to < 0) return error = tw + ": no state '" + to + "'", nullptr;
                int fromIndex = from == "*" ? -1 : layer.findState(animatorHash(from));
                if (from != "*" && fromIndex < 0)
                    return error = tw + ": no state '" + from + "'", nullptr;
                // Being present is what counts, so an "exitTime" of 0 still sets the flag.
                t.hasExitTime = tj.contains("exitTime");
                if (!jsonfield::read(tj, "exitTime", t.exitTime, error) ||
                    !jsonfield::read(tj, "duration", t.duration, error))
                    return error = tw + ": " + error, nullptr;
                // A negative duration becomes 0, which fire() treats as an immediate switch.
                t.duration = std::max(0.f, t.duration);
                if (tj.contains("conditions")) {
                    if (!tj["conditions"].is_array())
                        return error = tw + ": \"conditions\" must be a list", nullptr;
                    for (const json& cj : tj["conditions"]) {
                        AnimatorCondition c;
                        if (!p.condition(*ctl, cj, c, tw)) return nullptr;
                        t.conditions.push_back(c);
                    }
                }
                // With no condition and no exit time the transition would leave its state on the
                // first step, so it is made to wait for the default exit time.
                if (t.conditions.empty() && !t.hasExitTime) {
                    log::warning("animator: " + tw +
                                 " has neither conditions nor exit time; it leaves at the end");
                    t.hasExitTime = true;
                }
                // Order in the file is priority: stepLayer takes the first match, and the "*" list
                // is tried before the state's own.
                if (fromIndex < 0)
                    layer.anyState.push_back(std::move(t));
                else
                    layer.states[static_cast<size_t>(fromIndex)].transitions.push_back(
                        std::move(t));
            }
        }
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

// A controller that is still held by someone comes back from the cache without using resolve; its
// clips were found when it was parsed.
std::shared_ptr<AnimatorController> loadAnimatorController(
    const std::string& path, const AnimatorController::Resolver& resolve) {
    static std::unordered_map<std::string, std::weak_ptr<AnimatorController>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto c = it->second.lock()) return c;
    // A scene load hands the file over read.
    std::string error;
    std::shared_ptr<const std::string> text = takePreparedAsset<const std::string>(path, error);
    if (!text) {
        std::string bytes, why;
        if (!readFile(path, bytes, kContentFileLimit, &why)) {
            log::error("animator: cannot read " + path + ": " + why);
            return nullptr;
        }
        text = std::make_shared<const std::string>(std::move(bytes));
    }
    auto ctl = AnimatorController::parse(*text, resolve, error);
    if (!ctl) {
        log::error("animator: " + path + ": " + error);
        return nullptr;
    }
    ctl->source = path;
    // Stored only after success, so a file that failed is tried again on the next call.
    cache[path] = ctl;
    return ctl;
}

bool FieldCodec<std::shared_ptr<AnimatorController>>::read(std::shared_ptr<AnimatorController>& v,
                                                           const FieldReader& r,
                                                           std::string& error) {
    return codec::readAsset(v, r, error, "controller file", [&r](const std::string& full) {
        // Clip paths inside the controller go through r.assetPath of the same reader. The lambdas
        // keep r by reference, which is enough because parse uses the resolver only while it runs.
        return loadAnimatorController(full, [&r](const std::string& p) { return r.assetPath(p); });
    });
}

std::string FieldCodec<std::shared_ptr<AnimatorController>>::print(
    const std::shared_ptr<AnimatorController>& v) {
    return v ? "\"" + v->source + "\"" : "null";
}

}  // namespace eng
