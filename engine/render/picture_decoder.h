#pragma once
// The one decoder for picture bytes that come from outside: server replies, cached files and
// content files. Every reader of such bytes goes through it.
//
// Contract:
//  - PNG and JPEG only, recognised by their signature; any other bytes are refused.
//  - The header is read first: a picture wider or taller than kPictureMaxSide is refused
//    before a single pixel is decoded, so a small reply can never claim gigabytes.
//  - Damaged or truncated data is refused with the decoder's reason; nothing throws or aborts.
//  - Pixels are written once, straight into the texture's layout (8-bit RGBA, bottom row
//    first): no second full copy of the picture is made.
//  - startPictureJob decodes on the decoder's own thread; the caller polls the job (isDone)
//    from its frame and then takes the texture on the main thread. Dropping the job is safe
//    at any time; a job not yet started is then skipped.
// Failures are texts a person can read, e.g. "not a PNG or JPEG picture",
// "picture of 16000 x 16000 pixels is over the limit of 4096 x 4096", "damaged PNG: ...".
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

inline constexpr int kPictureMaxSide = 4096;

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// Pixels in the texture's layout: width * height values, bottom row first.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Format and size from the header alone, within the budget; false with the reason otherwise.
[[nodiscard]] bool readPictureHeader(std::span<const uint8_t> bytes, PictureHeader& header,
                                     std::string& error);

// The whole decode on the calling thread; false with the reason, leaving `out` empty.
[[nodiscard]] bool decodePicture(std::span<const uint8_t> bytes, DecodedPicture& out,
                                 std::string& error);

class PictureJob {
public:
    explicit PictureJob(std::string bytes) : bytes_(std::move(bytes)) {}

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // After isDone: empty on success, else the reason.
    const std::string& error() const { return error_; }
    // After a successful job, on the main thread: the picture as a texture named `name`. Later
    // calls, and calls before the job is done or after a failure, answer null.
    std::shared_ptr<Texture> takeTexture(const std::string& name);

    // The decoder thread's side.
    void run();

private:
    std::string bytes_;
    DecodedPicture picture_;
    std::string error_;
    std::atomic<bool> done_{false};
};

// Queues `bytes` (now the job's own, held as the web client and file reads hold them) for the
// decoder thread.
std::shared_ptr<PictureJob> startPictureJob(std::string bytes);

// Blocks until every queued job has run, for at most `seconds` of real time; false when jobs
// are still pending then. A headless run on a virtual clock calls it so that a decode takes
// no game time, whatever the machine's load.
bool awaitPictureJobs(double seconds);

}  // namespace eng
