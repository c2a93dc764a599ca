// The promoted apps' pictures, drawn once here: every one for the local ad server to serve, and
// those the framework looks for under "_QuorvelBasic/" before it downloads one, under the names
// the server gives them. Only part of the catalogue ships, so that a run meets both the shipped
// picture and the download.
#include <string>

#include "generate.h"
#include "tools/adserver/catalogue.h"
#include "tools/adserver/pictures.h"

namespace contentgen {

namespace {

// Server picture folder, shipped folder.
constexpr std::pair<const char*, const char*> kFolders[] = {
    {"pread/", "_QuorvelBasic/pp/"},         // pre-ad and post-ad, portrait and landscape
    {"interstitial/", "_QuorvelBasic/it/"},  // house interstitial, portrait and landscape
    {"appspot/", "_QuorvelBasic/as/"},       // app spot icons
    {"shopspot/", "_QuorvelBasic/sh/"},      // shop spot pictures
    {"houseads/", "_QuorvelBasic/ha/"},      // offline house banners
};

}  // namespace

void writeServerPictures(OutputFiles& out) {
    for (const auto& [key, bytes] : adserver::pictures()) out.bytes("adserver/" + key, bytes);
}

void writeShippedResources(OutputFiles& out) {
    const adserver::PictureSet& pictures = adserver::pictures();
    for (size_t i = 0; i < kShippedApps; ++i) {
        const std::string id(adserver::kCatalogue[i].packageId);
        for (const auto& [from, to] : kFolders)
            for (const auto& [key, bytes] : pictures) {
                const std::string name = key.substr(std::string_view(from).size());
                if (!key.starts_with(from) || name.find(id) == std::string::npos) continue;
                out.bytes("resources/" + std::string(to) + name, bytes);
            }
    }
}

}  // namespace contentgen
