/*
 * Loads a web build's files into memory together with their gzip streams, then looks them up by
 * request path. open lists the folder on the calling thread and hands each file to a thread of its
 * own to be read and compressed; the results go into the map only as open collects them, so the
 * worker threads never touch it. When open returns false the map is empty, and find gives null for
 * every path.
 */
#include "web_files.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

namespace adserver {

namespace fs = std::filesystem;

namespace {

std::string contentTypeOf(const fs::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},   {".json", "application/json"},
        {".wasm", "application/wasm"},         {".png", "image/png"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // The extension keeps its dot and its case, so "page.PNG" finds no entry and gets
    // application/octet-stream.
    const auto it = types.find(file.extension().string());
    return it == types.end() ? "application/octet-stream" : it->second;
}

bool alreadyCompressed(const std::string& contentType) {
    return contentType == "image/png";
}

}  // namespace

std::string gzipCompress(const std::string& bytes) {
    z_stream z{};
    // 15 bits of window, +16 for the gzip wrapper.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound, asked after the init, gives the most that one deflate call can write, wrapper
    // included, so a single Z_FINISH call is enough and the string is cut to total_out afterwards.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return result == Z_STREAM_END ? out : std::string();
}

bool WebFiles::open(const std::string& folder, std::string* error) {
    files_.clear();
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) {
        if (error) *error = "cannot read the web folder " + folder + ": " + ec.message();
        return false;
    }
    std::vector<std::pair<std::string, std::future<WebFile>>> reading;
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        // An early return here still waits for the files already started, because the destructor
        // of a future from std::async blocks until its task ends.
        if (entry.file_size(ec) > kMaxFileBytes) {
            if (error) *error = entry.path().string() + " is larger than 256 MB";
            return false;
        }
        // The files compress on threads of their own: the module and the content image are the
        // big ones and take about as long as each other.
        reading.emplace_back(entry.path().filename().string(),
                             std::async(std::launch::async, [path = entry.path()] {
                                 // path is the lambda's own copy, since entry changes as the loop
                                 // moves on.
                                 WebFile file;
                                 file.contentType = contentTypeOf(path);
                                 std::ifstream in(path, std::ios::binary);
                                 std::ostringstream bytes;
                                 if (in) bytes << in.rdbuf();
                                 file.bytes = std::move(bytes).str();
                                 // An empty file sets the fail bit of bytes, not of in, so it
                                 // still counts as readable.
                                 file.readable = bool(in);
                                 if (!alreadyCompressed(file.contentType)) {
                                     file.gzip = gzipCompress(file.bytes);
                                     if (file.gzip.size() >= file.bytes.size()) file.gzip.clear();
                                 }
                                 return file;
                             }));
    }
    std::string unreadable;
    for (auto& [name, file] : reading) {
        files_[name] = file.get();
        if (!files_[name].readable) unreadable = name;
    }
    if (!unreadable.empty()) {
        files_.clear();
        if (error) *error = "cannot read " + (fs::path(folder) / unreadable).string();
        return false;
    }
    if (!files_.count("index.html")) {
        files_.clear();
        if (error) *error = "the web folder " + folder + " has no index.html";
        return false;
    }
    return true;
}

// The pointer stays valid until the next open, which clears the map.
const WebFile* WebFiles::find(const std::string& path) const {
    if (path == "/") return find("/index.html");
    // Only names directly in the folder: "/a/b" or "/../x" name nothing.
    if (path.size() < 2 || path[0] != '/' || path.find('/', 1) != std::string::npos) return nullptr;
    const auto it = files_.find(path.substr(1));
    return it == files_.end() ? nullptr : &it->second;
}

}  // namespace adserver
