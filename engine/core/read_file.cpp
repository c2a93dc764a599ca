/*
 * Reads a path into a string under a byte limit and reports failure through the return value and
 * an optional reason. The path is examined first, then opened; a regular file is read in one call,
 * anything else in chunks.
 */
#include "engine/core/read_file.h"

#include <filesystem>
#include <fstream>

namespace eng {

namespace {
bool fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}
}  // namespace

bool readFile(const std::string& path, std::string& out, size_t limit, std::string* why) {
    namespace fs = std::filesystem;
    // The overloads taking an error code report a failure here instead of throwing.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return fail(why, "no such file");
    if (fs::is_directory(status)) return fail(why, "a folder, not a file");
    const std::string tooBig = "holds more than " + std::to_string(limit) + " bytes";
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(why, "cannot be opened");
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec) return fail(why, "cannot be read");
        // Checked before the resize, so an oversized file is refused without memory being set
        // aside for it.
        if (size > limit) return fail(why, tooBig);
        out.resize(static_cast<size_t>(size));
        // A file that became shorter since its size was taken fails here rather than leaving a
        // tail of zero bytes.
        if (!in.read(out.data(), static_cast<std::streamsize>(size)))
            return fail(why, "cannot be read");
        return true;
    }
    // A pipe or a device has no size: read on until the limit.
    out.clear();
    char chunk[64 * 1024];
    // The last chunk is usually short, which makes read fail with bytes still delivered: 100000
    // bytes come as 65536, then 34464 through gcount.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        out.append(chunk, static_cast<size_t>(in.gcount()));
        // Tested after each chunk, so `out` passes the limit by at most one chunk.
        if (out.size() > limit) return fail(why, tooBig);
    }
    if (in.bad()) return fail(why, "cannot be read");
    return true;
}

}  // namespace eng
