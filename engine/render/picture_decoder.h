#pragma once
// The one decoder for picture bytes that come from outside: server replies, cached files and
// content files. Every reader of such bytes goes through it.
//
// Contract:
//  - PNG and JPEG only, recognised by their signature; any other bytes are refused.
//  - The header is read first: a picture wider or taller than kPictureMaxSide, or with more
//    pixels than its budget allows, is refused before a single pixel is decoded, so a small
//    reply can never claim gigabytes. The budget also bounds the pixels of all pictures decoded
//    and not yet taken over by a texture: with the shared budget a reply adds at most 16 MiB,
//    and all pictures on their way together at most 64 MiB.
//  - Damaged or truncated data is refused with the decoder's reason; nothing throws or aborts.
//  - Pixels are written once, straight into the texture's layout (8-bit RGBA, bottom row
//    first): no second full copy of the picture is made.
//  - startPictureJob decodes on the decoder's own thread; the caller polls the job (isDone)
//    from its frame and then takes the texture on the main thread. Dropping the job is safe
//    at any time; a job not yet started is then skipped.
// Failures are texts a person can read, e.g. "not a PNG or JPEG picture",
// "picture of 16000 x 16000 pixels is over the limit of 4096 x 4096", "damaged PNG: ...".
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

inline constexpr int kPictureMaxSide = 4096;

class PictureBudget;

// Pixels of one decoded picture counted against a budget until it lets go of them (destroyed,
// moved from, or released).
class PixelReservation {
public:
    PixelReservation() = default;
    PixelReservation(PixelReservation&& other) noexcept;
    PixelReservation& operator=(PixelReservation&& other) noexcept;
    ~PixelReservation() { release(); }
    void release();

private:
    friend class PictureBudget;
    PictureBudget* budget_ = nullptr;
    size_t pixels_ = 0;
};

// Decoded pixels allowed for one picture and for all pictures on their way (decoded and not yet
// taken over by a texture). Safe to use from any thread.
class PictureBudget {
public:
    PictureBudget(size_t pixelsPerPicture, size_t pixelsInFlight)
        : perPicture_(pixelsPerPicture), inFlightLimit_(pixelsInFlight) {}
    // 2048 x 2048 pixels a picture (16 MiB), 16 Mi pixels in flight (64 MiB); a headless run
    // decodes all of a scene's pictures before the frame that takes them (the demo's scenes up
    // to 30 MiB).
    static PictureBudget& shared();

    // Counts width x height pixels in flight; false with the reason when they do not fit.
    [[nodiscard]] bool reserve(int width, int height, PixelReservation& out, std::string& error);
    size_t inFlight() const { return inFlight_.load(std::memory_order_relaxed); }

private:
    friend class PixelReservation;
    const size_t perPicture_;
    const size_t inFlightLimit_;
    std::atomic<size_t> inFlight_{0};
};

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// Pixels in the texture's layout: width * height values, bottom row first. They count against
// the budget they were decoded under until the picture is destroyed or assigned anew.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;
    PixelReservation reservation;
};

// Format and size from the header alone, within the budget; false with the reason otherwise.
[[nodiscard]] bool readPictureHeader(std::span<const uint8_t> bytes, PictureHeader& header,
                                     std::string& error);

// The whole decode on the calling thread, within `budget`; false with the reason, leaving `out`
// empty.
[[nodiscard]] bool decodePicture(std::span<const uint8_t> bytes, DecodedPicture& out,
                                 std::string& error,
                                 PictureBudget& budget = PictureBudget::shared());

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
