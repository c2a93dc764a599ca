// The promoted apps' pictures as the local ad server serves them: files that the content
// generator drew at build time, one folder per kind ("pread/", "interstitial/", "houseads/",
// "appspot/", "shopspot/"), indexed once at start and read when asked for.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace adserver {

// The build's own picture folder (the generator's "adserver/" output).
std::string defaultPictureFolder();

class PictureFiles {
public:
    // Indexes the regular files one folder below `folder`, keyed "<kind>/<file name>". False
    // (with a reason) when the folder cannot be read; the index is then empty.
    bool open(const std::string& folder, std::string* error);
    bool has(const std::string& key) const { return files_.count(key) > 0; }
    // The picture's bytes; nothing when the key is not indexed or its file cannot be read.
    std::optional<std::string> read(const std::string& key) const;
    size_t size() const { return files_.size(); }

private:
    std::map<std::string, std::string> files_;  // key -> full path, only from the index
};

}  // namespace adserver
