/*
 * Encodes a whole Sound in memory. libvorbisenc turns chunks of samples into packets, libogg
 * gathers packets into pages, and append() joins the pages into one byte vector. The encoder
 * objects build on one another from info to stream, so they are cleared in the reverse order at
 * the end.
 */
#include "ogg_vorbis_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace contentgen {

namespace {

// Copies at once, because the page points into buffers of the stream that later calls reuse.
void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> oggVorbisBytes(const Sound& sound) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, kSampleRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);  // a fixed serial number: the same sound, the same bytes

    std::vector<uint8_t> out;
    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own, as the format asks.
    while (ogg_stream_flush(&stream, &page)) append(out, page);

    constexpr int kChunk = 4096;
    const int frames = sound.frames();
    int at = 0;
    bool ended = false;
    while (!ended) {
        // 10000 frames give chunks of 4096, 4096 and 1808, then 0; that last pass tells the
        // encoder that no more samples follow, and an empty sound begins with it.
        const int count = std::min(kChunk, frames - at);
        if (count > 0) {
            float** buffers = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < sound.channels; ++c)
                    buffers[c][i] = std::clamp(
                        sound.samples[static_cast<size_t>((at + i) * sound.channels + c)], -1.f,
                        1.f);
            vorbis_analysis_wrote(&dsp, count);
            at += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // the end of the sound
        }
        // A chunk can complete no block or several, so each stage is drained before more samples
        // go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    append(out, page);
                    // The end flag appears on the last page, and only after the empty write above,
                    // so the outer loop cannot stop early.
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace contentgen
