#include "services/underground_settings.h"

#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace qv {

namespace {

// Used for log lines alone. The stream's default of six significant digits shows 1234567 as
// 1.23457e+06, while the stored float keeps its own value.
std::string floatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

ENG_REGISTER(undergroundSettings) {
    b.field("presetSettings", &undergroundSettings::presetSettings)
        .field("debugOn", &undergroundSettings::debugOn)
        .field("emulateUnderground", &undergroundSettings::emulateUnderground)
        .field("QuorvelUndergroundValueResetForTest",
               &undergroundSettings::QuorvelUndergroundValueResetForTest);
}

void undergroundSettings::start() {
    if (QuorvelUndergroundValueResetForTest) eng::Settings::setInt(kAppliedKey, 0);
    const bool underground =
        eng::Application::identifier().find(".underground.") != std::string::npos ||
        emulateUnderground;
    if (!underground || eng::Settings::getInt(kAppliedKey, 0) > 0) return;

    for (const settingPreset& p : presetSettings) {
        switch (p.usedValue) {
            case valuetype::String: {
                std::string value =
                    p.stringValue + (p.addValue ? eng::Settings::getString(p.name, "") : "");
                eng::Settings::setString(p.name, value);
                if (debugOn) eng::log::info("Underground Settings (String): " + value);
                break;
            }
            case valuetype::Float: {
                float value =
                    (p.addValue ? eng::Settings::getFloat(p.name, 0) : 0.f) + p.floatValue;
                eng::Settings::setFloat(p.name, value);
                if (debugOn) eng::log::info("Underground Settings (Float): " + floatText(value));
                break;
            }
            case valuetype::Integer: {
                int value = (p.addValue ? eng::Settings::getInt(p.name, 0) : 0) + p.intValue;
                eng::Settings::setInt(p.name, value);
                if (debugOn) eng::log::info("Underground Settings (Int):" + std::to_string(value));
                break;
            }
        }
    }
    eng::Settings::setInt(kAppliedKey, 1);
}

}  // namespace qv

bool eng::FieldCodec<qv::settingPreset>::read(qv::settingPreset& v, const FieldReader& r,
                                              std::string& error) {
    if (r.isArray() || !r.member("name")) {
        error = "expected an object with a name";
        return false;
    }
    qv::settingPreset out;
    if (!eng::codec::readMember(r, "name", out.name, error) ||
        !eng::codec::readMember(r, "usedValue", out.usedValue, error) ||
        !eng::codec::readMember(r, "intValue", out.intValue, error) ||
        !eng::codec::readMember(r, "stringValue", out.stringValue, error) ||
        !eng::codec::readMember(r, "floatValue", out.floatValue, error) ||
        !eng::codec::readMember(r, "addValue", out.addValue, error))
        return false;
    v = std::move(out);
    return true;
}

std::string eng::FieldCodec<qv::settingPreset>::print(const qv::settingPreset& v) {
    return "{\"name\": " + codec::quoted(v.name) + ", \"usedValue\": " +
           codec::quoted(
               std::string(EnumNames<qv::valuetype>::names[static_cast<size_t>(v.usedValue)])) +
           ", \"intValue\": " + std::to_string(v.intValue) +
           ", \"stringValue\": " + codec::quoted(v.stringValue) +
           ", \"floatValue\": " + FieldCodec<float>::print(v.floatValue) +
           ", \"addValue\": " + (v.addValue ? "true" : "false") + "}";
}
