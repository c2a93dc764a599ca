#pragma once
// Build presets of the "underground" variant: a list of settings-store values written once.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace qv {

enum class valuetype { Float = 0, Integer = 1, String = 2 };

struct settingPreset {
    std::string name;  // settings-store key
    valuetype usedValue = valuetype::Float;
    int intValue = 0;
    std::string stringValue;
    float floatValue = 0;
    bool addValue = false;  // add to the stored value instead of replacing it
};

class undergroundSettings : public eng::Component {
    ENG_COMPONENT(undergroundSettings, eng::Component)
public:
    static constexpr std::string_view kAppliedKey = "QuorvelUndergroundValuesSetted";

    std::vector<settingPreset> presetSettings;
    bool debugOn = false;
    bool emulateUnderground = false;
    bool QuorvelUndergroundValueResetForTest = false;

    void start() override;
};

}  // namespace qv

template <>
struct eng::EnumNames<qv::valuetype> {
    static constexpr std::array<std::string_view, 3> names{"Float", "Integer", "String"};
};

// A preset entry in a scene file: {"name": ..., "usedValue": "Integer", "intValue": 3, ...}.
template <>
struct eng::FieldCodec<qv::settingPreset> {
    static bool read(qv::settingPreset& v, const FieldReader& r, std::string& error);
    static std::string print(const qv::settingPreset& v);
};
