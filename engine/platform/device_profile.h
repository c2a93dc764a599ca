#pragma once
// The device the player emulates: processors, memory, names, operating system, language and
// locale, and the screen it starts with. Defaults come from the host; named profiles and JSON
// profile files override them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
std::string_view deviceTypeName(DeviceType type);

// The device language as the app sees it: 43 names, Unknown for every other language.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};
constexpr int kSystemLanguageCount = 43;
std::string_view systemLanguageName(SystemLanguage language);
bool parseSystemLanguage(std::string_view name, SystemLanguage& out);

// From a locale name such as "de_DE.UTF-8", "pt-BR" or "zh_TW"; "C" and "POSIX" read as English.
SystemLanguage languageFromLocale(std::string_view locale);
// The locale's three-letter ISO 639-2 code ("eng", "hin", "deu"); empty when it has none.
std::string iso3LanguageFromLocale(std::string_view locale);
// A locale typical for a language ("de_DE" for German), for profiles that name only the language.
std::string defaultLocaleFor(SystemLanguage language);

// Every language name the player accepts: the SystemLanguage names, and languages the device
// reports as Unknown that the app still tells apart by their locale (Hindi).
std::vector<std::string> languageNames();
// The typical locale of such a name ("de_DE" for German, "hi_IN" for Hindi); empty for others.
std::string localeForLanguageName(std::string_view name);
// A locale written language[_REGION] ("de_DE", "pt-BR", "hi_IN", "zh_Hant") whose language is
// a known one; false for "xx_YY", "german" or "de_DE_x".
bool knownLocale(std::string_view locale);

struct DeviceProfile {
    std::string name = "host";
    // An Android phone's, whatever machine emulates it.
    int processorCount = 8;
    int systemMemorySize = 4096;   // MB
    int graphicsMemorySize = 256;  // MB
    std::string deviceName = "Emulated Device";
    std::string deviceModel = "Emulated Device";
    DeviceType deviceType = DeviceType::Handheld;
    std::string operatingSystem = "Android OS 13 / API-33";
    std::string locale = "en_US";
    SystemLanguage systemLanguage = SystemLanguage::English;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 420;

    // The emulated Android phone, in the locale and language of the machine this runs on.
    static DeviceProfile host();
    // "phone", "tablet" or "slow" (one processor, 512 MB), each on top of the host's locale.
    static std::optional<DeviceProfile> named(std::string_view name);
    // A JSON object whose keys are the field names above; missing keys keep host()'s values.
    static std::optional<DeviceProfile> loadFile(const std::string& path);

    // Overrides the fields the JSON object names. False (with a reason) on bad JSON or a bad value;
    // the profile is unchanged then. A language without a locale sets that language's locale; a
    // locale without a language sets the language it reads as.
    bool applyJson(std::string_view json, std::string* error);
};

}  // namespace eng
