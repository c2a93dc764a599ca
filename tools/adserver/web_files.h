// The files of a web build as the local ad server serves them: the regular files directly in one
// folder (the page, its script, the WebAssembly module, the content image), read and compressed
// once at start, so every request is answered from memory with the bytes the browser unpacks.
#pragma once

#include <map>
#include <string>

namespace adserver {

struct WebFile {
    std::string contentType;
    std::string bytes;  // as on disk
    std::string gzip;   // the same, gzip-compressed; empty when it would not be smaller
    bool readable = true;
};

class WebFiles {
public:
    // Reads the regular files directly in `folder` (links are not followed), each at most
    // kMaxFileBytes. False (with a reason) when the folder or a file in it cannot be read, or it
    // holds no index.html.
    bool open(const std::string& folder, std::string* error);
    // The file a request path names ("/" is "/index.html"); null for any other path.
    const WebFile* find(const std::string& path) const;
    size_t size() const { return files_.size(); }

    static constexpr size_t kMaxFileBytes = size_t(256) << 20;

private:
    std::map<std::string, WebFile> files_;  // file name -> file
};

// The gzip stream of `bytes` (zlib's best compression).
std::string gzipCompress(const std::string& bytes);

}  // namespace adserver
