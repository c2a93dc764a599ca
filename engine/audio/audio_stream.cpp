/*
 * Feeds the mixer from a Vorbis decoder through a small window of decoded frames. After open(),
 * seek() places the decoder and empties the window; mix() then interpolates frame by frame and
 * calls fill() to slide the window and decode more. Two positions move in step: the caller's
 * counts clip frames, while at_ counts from the window's start.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/log.h"

namespace eng {

std::shared_ptr<AudioStream> AudioStream::open(std::shared_ptr<const AudioClip> clip) {
    const std::span<const uint8_t> bytes = clip->compressed();
    int err = 0;
    // The decoder takes its length as an int, so larger data is refused before the cast.
    stb_vorbis* v =
        bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)
            ? nullptr
            : stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) {
        log::error("audio: cannot stream '" + clip->name() +
                   "': not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(err) +
                   "); it plays as silence");
        return nullptr;
    }
    const int channels = std::min(stb_vorbis_get_info(v).channels, 2);
    return std::shared_ptr<AudioStream>(new AudioStream(std::move(clip), v, channels));
}

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip, stb_vorbis* decoder, int channels)
    : clip_(std::move(clip)), decoder_(decoder), channels_(channels) {}

AudioStream::~AudioStream() {
    // The members go after this body, so clip_ still holds the bytes while the decoder closes.
    stb_vorbis_close(decoder_);
}

void AudioStream::seek(double position) {
    const double whole = std::floor(std::max(0.0, position));
    count_ = 0;
    // The decoder seeks to whole frames and the fraction stays here: 100.25 seeks to 100 and
    // leaves at_ at 0.25.
    at_ = std::max(0.0, position) - whole;
    dry_ = whole >= static_cast<double>(clip_->frames()) ||
           stb_vorbis_seek(decoder_, static_cast<unsigned>(whole)) == 0;
}

bool AudioStream::fill(bool loop) {
    // Interpolation needs the frame after the read position as well. With 5 frames and at_ 4.2,
    // four are dropped, one is kept and at_ becomes 0.2.
    while (static_cast<int64_t>(at_) + 1 >= count_) {
        if (dry_) return false;
        // Frames before the read position are done with; a step past the window skips them all.
        const int done = std::min(static_cast<int>(at_), count_);
        const int keep = count_ - done;
        std::memmove(window_.data(), window_.data() + done * channels_,
                     sizeof(float) * static_cast<size_t>(keep * channels_));
        count_ = keep;
        at_ -= done;
        float* into = window_.data() + count_ * channels_;
        // Counted in floats, while the decoder returns frames per channel. At most one frame is
        // kept, so there is room for at least 1023 more.
        const int room = (kWindowFrames - count_) * channels_;
        int got = stb_vorbis_get_samples_float_interleaved(decoder_, channels_, into, room);
        // Decoding the start right behind the kept last frame lets the interpolation run across
        // the loop seam.
        if (got <= 0 && loop && stb_vorbis_seek_start(decoder_))
            got = stb_vorbis_get_samples_float_interleaved(decoder_, channels_, into, room);
        if (got <= 0) {
            dry_ = true;
            return false;
        }
        count_ += got;
    }
    return true;
}

bool AudioStream::mix(double& position, double step, bool loop, int count, float gl, float gr,
                      float* out) {
    const auto frames = static_cast<double>(clip_->frames());
    const int right = channels_ - 1;
    for (int k = 0; k < count; ++k) {
        if (position >= frames) {
            if (!loop) return false;
            // Only the clip position wraps; at_ runs on, because fill() has joined the first
            // frames to the last.
            position = std::fmod(position, frames);
        }
        if (!fill(loop)) return false;
        const auto i = static_cast<int>(at_);
        const auto f = static_cast<float>(at_ - i);
        const float* a = window_.data() + i * channels_;
        const float* b = a + channels_;
        out[2 * k] += (a[0] + (b[0] - a[0]) * f) * gl;
        out[2 * k + 1] += (a[right] + (b[right] - a[right]) * f) * gr;
        at_ += step;
        position += step;
    }
    return true;
}

}  // namespace eng
