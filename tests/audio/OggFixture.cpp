/*
 * Encodes a sine to Ogg Vorbis in memory and decodes such data back to 16-bit PCM. Encoding passes
 * samples through the Vorbis analysis into packets, the packets into an Ogg stream, and finished
 * pages into the output bytes. Decoding reads through MemorySource, so tests can compare played
 * sound with what vorbisfile itself produces.
 */
#include "OggFixture.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/MemorySource.h"

namespace {

void Append(std::vector<uint8_t>* out, const ogg_page& page) {
    out->insert(out->end(), page.header, page.header + page.header_len);
    out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeSine(long rate, int channels, long frames, double hertz, double amplitude) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);

    std::vector<uint8_t> out;
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    // Flushing forces the three header packets out, so that the audio begins on a page of its own,
    // as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) Append(&out, page);

    const long chunk = 1024;
    // For 4410 frames this submits four chunks of 1024, then 314. The next round has n below zero,
    // which marks the end with a zero count and drains the last blocks before leaving.
    for (long done = 0;; done += chunk) {
        const long n = std::min(chunk, frames - done);
        if (n <= 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // The phase uses done + i, so the sine runs on without a jump between chunks.
                const float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hertz * (done + i) / rate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = v;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) Append(&out, page);
            }
        }
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) Append(&out, page);

    // The block and the dsp state refer to the info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& ogg) {
    MemorySource source{ogg.data(), ogg.data(), static_cast<uint32_t>(ogg.size())};
    OggVorbis_File file;
    std::vector<int16_t> pcm;
    // Data that cannot be opened yields an empty result.
    if (ov_open_callbacks(&source, &file, nullptr, 0, kMemorySourceCallbacks) < 0) return pcm;
    char buffer[4096];
    int section = 0;
    long got;
    while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) != 0) {
        // A negative result reports a gap or damaged data, and reading may go on after it; only 0
        // means the end.
        if (got < 0) continue;
        const size_t at = pcm.size();
        pcm.resize(at + got / 2);
        std::memcpy(pcm.data() + at, buffer, got);
    }
    ov_clear(&file);
    return pcm;
}
