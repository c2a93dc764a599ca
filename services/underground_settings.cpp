#include "services/underground_settings.h"

#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace qv {

namespace {

std::string floatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

template <class T>
bool readMember(T& out, const eng::FieldReader& r, std::string_view key, std::string& error) {
    auto member = r.member(key);
    if (!member || member->isNull()) return true;  // missing members keep their defaults
    std::string e;
    if (eng::FieldCodec<T>::read(out, *member, e)) return true;
    error = std::string(key) + ": " + e;
    return false;
}

}  // namespace

ENG_REGISTER(undergroundSettings) {
    b.field("presetSettings", &undergroundSettings::presetSettings)
        .field("debugOn", &undergroundSettings::debugOn)
        .field("emulateUnderground", &undergroundSettings::emulateUnderground)
        .field("QuorvelUndergroundValueResetForTest", &undergroundSettings::QuorvelUndergroundValueResetForTest);
}

void undergroundSettings::start() {
    if (QuorvelUndergroundValueResetForTest) eng::Settings::setInt(kAppliedKey, 0);
    const bool underground =
        eng::Application::identifier().find(".underground.") != std::string::npos || emulateUnderground;
    if (!underground || eng::Settings::getInt(kAppliedKey, 0) > 0) return;

    for (const settingPreset& p : presetSettings) {
        switch (p.usedValue) {
        case valuetype::String: {
            std::string value = p.stringValue + (p.addValue ? eng::Settings::getString(p.name, "") : "");
            eng::Settings::setString(p.name, value);
            if (debugOn) eng::log::info("Underground Settings (String): " + value);
            break;
        }
        case valuetype::Float: {
            float value = (p.addValue ? eng::Settings::getFloat(p.name, 0) : 0.f) + p.floatValue;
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

bool eng::FieldCodec<qv::settingPreset>::read(qv::settingPreset& v, const FieldReader& r, std::string& error) {
    if (r.isArray() || !r.member("name")) {
        error = "expected an object with a name";
        return false;
    }
    qv::settingPreset out;
    if (!qv::readMember(out.name, r, "name", error) || !qv::readMember(out.usedValue, r, "usedValue", error) ||
        !qv::readMember(out.intValue, r, "intValue", error) ||
        !qv::readMember(out.stringValue, r, "stringValue", error) ||
        !qv::readMember(out.floatValue, r, "floatValue", error) ||
        !qv::readMember(out.addValue, r, "addValue", error))
        return false;
    v = std::move(out);
    return true;
}

std::string eng::FieldCodec<qv::settingPreset>::print(const qv::settingPreset& v) {
    return "{\"name\": " + codec::quoted(v.name) + ", \"usedValue\": " +
           codec::quoted(std::string(EnumNames<qv::valuetype>::names[static_cast<size_t>(v.usedValue)])) +
           ", \"intValue\": " + std::to_string(v.intValue) + ", \"stringValue\": " + codec::quoted(v.stringValue) +
           ", \"floatValue\": " + FieldCodec<float>::print(v.floatValue) +
           ", \"addValue\": " + (v.addValue ? "true" : "false") + "}";
}
