/*
 * Builds device profiles and translates between locale strings, SystemLanguage values, language
 * names and three-letter codes. A profile starts as host(), which takes its locale from the
 * environment and derives the language from it; named() then overwrites the hardware fields, while
 * loadFile() passes a file's text to applyJson(). The language functions share one constant table,
 * kLanguages, read by index when the enum value is known and searched by name or code otherwise.
 * Two small side tables cover languages that have no enum value of their own. Profiles are plain
 * values, and no mutable state is shared between calls.
 */
#include "engine/platform/device_profile.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace eng {

namespace {

struct LanguageEntry {
    SystemLanguage language;
    const char* name;
    const char* codes;   // ISO 639-1 (and legacy) codes, space separated
    const char* iso3;    // ISO 639-2/T
    const char* locale;  // a typical locale
};

// Rows must stand in the order of the SystemLanguage enum, because systemLanguageName and
// defaultLocaleFor use the enum value as the index: German is value 15 and must be row 15, counted
// from 0. A new language needs an enum value, a row at the same position and a higher
// kSystemLanguageCount. A row short would leave a null name at the end, which the name search
// would then read. The last three rows have no codes, so no code search ends on them; the two
// Chinese variants are chosen by region instead.
constexpr std::array<LanguageEntry, kSystemLanguageCount> kLanguages{{
    {SystemLanguage::Afrikaans, "Afrikaans", "af", "afr", "af_ZA"},
    {SystemLanguage::Arabic, "Arabic", "ar", "ara", "ar_EG"},
    {SystemLanguage::Basque, "Basque", "eu", "eus", "eu_ES"},
    {SystemLanguage::Belarusian, "Belarusian", "be", "bel", "be_BY"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg", "bul", "bg_BG"},
    {SystemLanguage::Catalan, "Catalan", "ca", "cat", "ca_ES"},
    {SystemLanguage::Chinese, "Chinese", "zh", "zho", "zh"},
    {SystemLanguage::Czech, "Czech", "cs", "ces", "cs_CZ"},
    {SystemLanguage::Danish, "Danish", "da", "dan", "da_DK"},
    {SystemLanguage::Dutch, "Dutch", "nl", "nld", "nl_NL"},
    {SystemLanguage::English, "English", "en", "eng", "en_US"},
    {SystemLanguage::Estonian, "Estonian", "et", "est", "et_EE"},
    {SystemLanguage::Faroese, "Faroese", "fo", "fao", "fo_FO"},
    {SystemLanguage::Finnish, "Finnish", "fi", "fin", "fi_FI"},
    {SystemLanguage::French, "French", "fr", "fra", "fr_FR"},
    {SystemLanguage::German, "German", "de", "deu", "de_DE"},
    {SystemLanguage::Greek, "Greek", "el", "ell", "el_GR"},
    {SystemLanguage::Hebrew, "Hebrew", "he iw", "heb", "he_IL"},
    {SystemLanguage::Hungarian, "Hungarian", "hu", "hun", "hu_HU"},
    {SystemLanguage::Icelandic, "Icelandic", "is", "isl", "is_IS"},
    {SystemLanguage::Indonesian, "Indonesian", "id in", "ind", "id_ID"},
    {SystemLanguage::Italian, "Italian", "it", "ita", "it_IT"},
    {SystemLanguage::Japanese, "Japanese", "ja", "jpn", "ja_JP"},
    {SystemLanguage::Korean, "Korean", "ko", "kor", "ko_KR"},
    {SystemLanguage::Latvian, "Latvian", "lv", "lav", "lv_LV"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt", "lit", "lt_LT"},
    {SystemLanguage::Norwegian, "Norwegian", "no nb nn", "nor", "nb_NO"},
    {SystemLanguage::Polish, "Polish", "pl", "pol", "pl_PL"},
    {SystemLanguage::Portuguese, "Portuguese", "pt", "por", "pt_BR"},
    {SystemLanguage::Romanian, "Romanian", "ro", "ron", "ro_RO"},
    {SystemLanguage::Russian, "Russian", "ru", "rus", "ru_RU"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh sr hr bs", "srp", "sr_RS"},
    {SystemLanguage::Slovak, "Slovak", "sk", "slk", "sk_SK"},
    {SystemLanguage::Slovenian, "Slovenian", "sl", "slv", "sl_SI"},
    {SystemLanguage::Spanish, "Spanish", "es", "spa", "es_ES"},
    {SystemLanguage::Swedish, "Swedish", "sv", "swe", "sv_SE"},
    {SystemLanguage::Thai, "Thai", "th", "tha", "th_TH"},
    {SystemLanguage::Turkish, "Turkish", "tr", "tur", "tr_TR"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk", "ukr", "uk_UA"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi", "vie", "vi_VN"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "", "zho", "zh_CN"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "", "zho", "zh_TW"},
    {SystemLanguage::Unknown, "Unknown", "", "", "en_US"},
}};

// Three-letter codes of languages outside the table (and of the table's own variants).
constexpr std::array<std::pair<const char*, const char*>, 34> kOtherIso3{{
    {"hi", "hin"}, {"fa", "fas"}, {"ms", "msa"},  {"bn", "ben"}, {"ur", "urd"}, {"ta", "tam"},
    {"te", "tel"}, {"mr", "mar"}, {"gu", "guj"},  {"kn", "kan"}, {"ml", "mal"}, {"pa", "pan"},
    {"sw", "swa"}, {"tl", "tgl"}, {"fil", "fil"}, {"ga", "gle"}, {"gl", "glg"}, {"ka", "kat"},
    {"hy", "hye"}, {"kk", "kaz"}, {"az", "aze"},  {"uz", "uzb"}, {"mn", "mon"}, {"ne", "nep"},
    {"si", "sin"}, {"km", "khm"}, {"lo", "lao"},  {"my", "mya"}, {"am", "amh"}, {"sq", "sqi"},
    {"mk", "mkd"}, {"mt", "mlt"}, {"cy", "cym"},  {"nb", "nob"},
}};

// Languages without a SystemLanguage of their own that the player still offers by name.
constexpr std::array<std::pair<const char*, const char*>, 1> kUnknownLanguageNames{{
    {"Hindi", "hi_IN"},
}};

// Used in both directions: deviceTypeName reads the names out, and applyJson accepts exactly these
// spellings, case included.
constexpr std::array<std::pair<DeviceType, const char*>, 4> kDeviceTypes{{
    {DeviceType::Unknown, "Unknown"},
    {DeviceType::Handheld, "Handheld"},
    {DeviceType::Console, "Console"},
    {DeviceType::Desktop, "Desktop"},
}};

struct LocaleParts {
    std::string language;  // lower case
    std::string region;    // upper case, or a script ("Hant") as written
};

// Cuts off an encoding or modifier first, then splits at the first '_' or '-'. "de_DE.UTF-8"
// becomes "de_DE", then language "de" and region "DE". Only the language is changed to lower case;
// the region is copied as it stands. Without a separator the region stays empty, so "C.UTF-8"
// gives language "c" alone.
LocaleParts splitLocale(std::string_view locale) {
    LocaleParts parts;
    size_t end = locale.find_first_of(".@");
    locale = locale.substr(0, end);
    size_t sep = locale.find_first_of("_-");
    for (char c : locale.substr(0, sep))
        parts.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sep != std::string_view::npos) parts.region = std::string(locale.substr(sep + 1));
    return parts;
}

// Compares whole words in the space-separated list, so "i" does not match "id in". For "iw" in "he
// iw", the first word fails, three characters are dropped, and the remaining "iw" matches. An
// empty list matches nothing.
bool hasCode(const char* codes, std::string_view code) {
    std::string_view list(codes);
    while (!list.empty()) {
        size_t space = list.find(' ');
        if (list.substr(0, space) == code) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

// The order is the POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A
// variable that is set but empty counts as unset. The value is returned whole, so the profile's
// locale may carry a suffix such as ".UTF-8".
std::string hostLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "en_US";
}

}  // namespace

std::string_view deviceTypeName(DeviceType type) {
    for (auto& [t, name] : kDeviceTypes)
        if (t == type) return name;
    return "Unknown";
}

// Indexes without a range check, so the value must be one of the enum's own.
std::string_view systemLanguageName(SystemLanguage language) {
    return kLanguages[static_cast<size_t>(language)].name;
}

// The match is exact and case-sensitive. On false, out is left as it was, so a caller must not
// read an uninitialized variable then. "Unknown" is a valid name here and returns true.
bool parseSystemLanguage(std::string_view name, SystemLanguage& out) {
    for (auto& e : kLanguages)
        if (name == e.name) {
            out = e.language;
            return true;
        }
    return false;
}

SystemLanguage languageFromLocale(std::string_view locale) {
    LocaleParts p = splitLocale(locale);
    if (p.language.empty() || p.language == "c" || p.language == "posix")
        return SystemLanguage::English;
    // Chinese is settled before the table search, which would find plain Chinese for every "zh"
    // locale. Region or script decides: "zh_HK" gives ChineseTraditional, "zh_SG"
    // ChineseSimplified, and a bare "zh" or another region Chinese.
    if (p.language == "zh") {
        if (p.region == "TW" || p.region == "HK" || p.region == "MO" || p.region == "Hant")
            return SystemLanguage::ChineseTraditional;
        if (p.region == "CN" || p.region == "SG" || p.region == "Hans")
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (auto& e : kLanguages)
        if (hasCode(e.codes, p.language)) return e.language;
    return SystemLanguage::Unknown;
}

// The order of the lookups matters, since the more specific answers have to come before the
// table's general ones.
std::string iso3LanguageFromLocale(std::string_view locale) {
    LocaleParts p = splitLocale(locale);
    if (p.language.empty() || p.language == "c" || p.language == "posix") return "eng";
    // Searched before kLanguages so that "nb" gives "nob"; the Norwegian row also lists "nb" and
    // would give "nor".
    for (auto& [code, iso3] : kOtherIso3)
        if (p.language == code) return iso3;
    // Passed through without a check that such a code exists.
    if (p.language.size() == 3) return p.language;  // already a three-letter code
    for (auto& e : kLanguages)
        if (hasCode(e.codes, p.language)) {
            // The SerboCroatian row covers four codes but holds a single three-letter one, "srp",
            // which fits only "sr". The others are answered here, with "sh" giving an empty
            // string.
            if (p.language == "hr") return "hrv";
            if (p.language == "bs") return "bos";
            if (p.language == "sh") return "";
            return e.iso3;
        }
    return "";
}

std::string defaultLocaleFor(SystemLanguage language) {
    return kLanguages[static_cast<size_t>(language)].locale;
}

// Table names come first, in enum order and with "Unknown" among them, followed by the extra
// names.
std::vector<std::string> languageNames() {
    std::vector<std::string> names;
    for (auto& e : kLanguages) names.emplace_back(e.name);
    for (auto& [name, locale] : kUnknownLanguageNames) names.emplace_back(name);
    return names;
}

// Tries the enum's names first, then the extra ones. "Hindi" fails the first step and gives
// "hi_IN" from the second, while "Unknown" passes the first and gives "en_US".
std::string localeForLanguageName(std::string_view name) {
    SystemLanguage language;
    if (parseSystemLanguage(name, language)) return defaultLocaleFor(language);
    for (auto& [n, locale] : kUnknownLanguageNames)
        if (name == n) return locale;
    return "";
}

// Stricter than splitLocale: nothing is trimmed or changed to lower case, so "DE_de" and
// "de_DE.UTF-8" are both false.
bool knownLocale(std::string_view locale) {
    size_t sep = locale.find_first_of("_-");
    std::string_view language = locale.substr(0, sep);
    if (language.size() < 2 || language.size() > 3) return false;
    for (char c : language)
        if (c < 'a' || c > 'z') return false;
    if (sep != std::string_view::npos) {
        // Everything after the first separator counts as the region. In "de_DE_x" that is "DE_x",
        // whose length of four passes but whose underscore does not. A trailing separator, as in
        // "de_", leaves an empty region and fails.
        std::string_view region = locale.substr(sep + 1);
        if (region.size() < 2 || region.size() > 4) return false;
        for (char c : region)
            if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    for (auto& e : kLanguages)
        if (hasCode(e.codes, language)) return true;
    for (auto& [code, iso3] : kOtherIso3)
        if (language == code) return true;
    return false;
}

// Only the locale and language come from the machine; the other fields keep the defaults of their
// declarations.
DeviceProfile DeviceProfile::host() {
    DeviceProfile p;
    p.locale = hostLocale();
    p.systemLanguage = languageFromLocale(p.locale);
    return p;
}

// Starts from host() so that locale, language and device type carry over; the branches set
// hardware, names, system and screen. An unknown name gives a warning and nullopt, not a default
// profile.
std::optional<DeviceProfile> DeviceProfile::named(std::string_view name) {
    DeviceProfile p = host();
    p.name = std::string(name);
    if (name == "phone") {
        p.processorCount = 8;
        p.systemMemorySize = 4096;
        p.graphicsMemorySize = 1024;
        p.deviceName = p.deviceModel = "Emulated Phone";
        p.operatingSystem = "Android OS 13 / API-33";
        p.screenWidth = 1080;
        p.screenHeight = 1920;
        p.screenDpi = 420;
    } else if (name == "tablet") {
        p.processorCount = 8;
        p.systemMemorySize = 6144;
        p.graphicsMemorySize = 2048;
        p.deviceName = p.deviceModel = "Emulated Tablet";
        p.operatingSystem = "Android OS 12 / API-32";
        p.screenWidth = 1600;
        p.screenHeight = 2560;
        p.screenDpi = 320;
    } else if (name == "slow") {
        p.processorCount = 1;
        p.systemMemorySize = 512;
        p.graphicsMemorySize = 128;
        p.deviceName = p.deviceModel = "Emulated Slow Phone";
        p.operatingSystem = "Android OS 8.1.0 / API-27";
        p.screenWidth = 480;
        p.screenHeight = 800;
        p.screenDpi = 240;
    } else {
        log::warning("device: unknown profile '" + std::string(name) +
                     "' (known: phone, tablet, slow)");
        return std::nullopt;
    }
    return p;
}

std::optional<DeviceProfile> DeviceProfile::loadFile(const std::string& path) {
    std::string text, why;
    if (!readFile(path, text, kLocalFileLimit, &why)) {
        log::warning("device: cannot read profile file " + path + ": " + why);
        return std::nullopt;
    }
    DeviceProfile p = host();
    // Set before the JSON is applied, so a "name" key in the file replaces the path.
    p.name = path;
    std::string error;
    if (!p.applyJson(text, &error)) {
        log::warning("device: profile file " + path + ": " + error);
        return std::nullopt;
    }
    return p;
}

bool DeviceProfile::applyJson(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The false argument turns exceptions off: malformed text yields a discarded value, which the
    // next line tests.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // All changes go to a copy that replaces *this only at the end, so a bad value in a late key
    // leaves no earlier key applied.
    DeviceProfile p = *this;
    bool languageSet = false, localeSet = false;
    for (auto& item : j.items()) {
        // Named references, not structured bindings: clang before 16 cannot capture those.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        // The range is tested as long long before the value is narrowed to int. The upper bound, 1
        // << 30 or 1073741824, fits an int. A number written as 4096.0 is refused, as it is not an
        // integer in JSON terms.
        auto positive = [&](int& field, int minimum) {
            if (!value.is_number_integer() || value.get<long long>() < minimum ||
                value.get<long long>() > 1 << 30)
                return fail(key + " must be an integer of at least " + std::to_string(minimum));
            field = value.get<int>();
            return true;
        };
        auto text = [&](std::string& field) {
            if (!value.is_string()) return fail(key + " must be a string");
            field = value.get<std::string>();
            return true;
        };
        bool ok = true;
        if (key == "name")
            ok = text(p.name);
        else if (key == "processorCount")
            ok = positive(p.processorCount, 1);
        else if (key == "systemMemorySize")
            ok = positive(p.systemMemorySize, 1);
        else if (key == "graphicsMemorySize")
            ok = positive(p.graphicsMemorySize, 0);
        else if (key == "deviceName")
            ok = text(p.deviceName);
        else if (key == "deviceModel")
            ok = text(p.deviceModel);
        else if (key == "operatingSystem")
            ok = text(p.operatingSystem);
        else if (key == "screenWidth")
            ok = positive(p.screenWidth, 1);
        else if (key == "screenHeight")
            ok = positive(p.screenHeight, 1);
        else if (key == "screenDpi") {
            // Unlike the other screen fields, this one may be fractional, and zero is allowed.
            if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 100000))
                return fail("screenDpi must be a number from 0 to 100000");
            p.screenDpi = value.get<float>();
        } else if (key == "locale") {
            ok = text(p.locale);
            localeSet = true;
        } else if (key == "deviceType") {
            std::string name;
            // text() has already filled in the reason, so a plain false is enough.
            if (!text(name)) return false;
            bool found = false;
            for (auto& [t, n] : kDeviceTypes)
                if (name == n) {
                    p.deviceType = t;
                    found = true;
                }
            if (!found) return fail("deviceType must be Unknown, Handheld, Console or Desktop");
        } else if (key == "systemLanguage") {
            std::string name;
            if (!text(name)) return false;
            if (!parseSystemLanguage(name, p.systemLanguage))
                return fail("unknown systemLanguage '" + name + "'");
            languageSet = true;
        } else {
            // Unknown keys are errors, so a misspelled field name is reported instead of being
            // ignored.
            return fail("unknown key '" + key + "'");
        }
        if (!ok) return false;
    }
    // Done after the loop because either key may be met first. {"systemLanguage": "German"} alone
    // also sets the locale "de_DE", and {"locale": "pt-BR"} alone sets Portuguese. When both are
    // given, both are kept as written, even if they disagree.
    if (languageSet && !localeSet) p.locale = defaultLocaleFor(p.systemLanguage);
    if (localeSet && !languageSet) p.systemLanguage = languageFromLocale(p.locale);
    *this = std::move(p);
    return true;
}

}  // namespace eng
