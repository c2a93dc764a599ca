#pragma once
// The app query: the description of the app and the device that every ad server request
// carries, as "key=value" pairs joined by "&" in a fixed order. Values go in unencoded; the
// cleaning keeps "&", "=" and spaces out of every value that comes from the device.
#include <string>
#include <string_view>

namespace qv {

// Lower-cased, then every character outside a-z and 0-9 removed ("Toy Box 2" gives "toybox2").
std::string cleanAppName(std::string_view name);
// Every character outside letters, digits and "." removed ("Galaxy S9+" gives "GalaxyS9").
std::string cleanIdentifier(std::string_view text);
// Every ".", "/", "-", " " and "_" removed ("2016.01.05" gives "20160105").
std::string cleanVersion(std::string_view text);
// The shortest decimal text that reads back as the same float (145.4f gives "145.4").
std::string shortestFloat(float value);

// The device and app part of the query, items "own_apps" to "gmemory". Text values are taken
// as given: the driver cleans them first.
struct AppQueryParts {
    std::string appVersion;
    std::string appName;
    std::string appId;
    std::string language;
    std::string deviceName;
    std::string deviceModel;
    std::string deviceType;
    int versionCode = 0;
    std::string userId;
    std::string operatingSystem;
    int processors = 0;
    int systemMemory = 0;
    int graphicsMemory = 0;
};

std::string buildAppQuery(const AppQueryParts& parts);

}  // namespace qv
