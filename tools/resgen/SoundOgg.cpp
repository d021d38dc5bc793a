/*
 * Turns float sample buffers into an Ogg Vorbis file in memory and reads such a file back as
 * interleaved 16-bit samples. Encoding moves data through three stages: sample blocks go into the
 * Vorbis analysis state, finished packets go into the Ogg stream, and completed pages are appended
 * to the output. Decoding runs vorbisfile over a byte vector through read, seek and tell callbacks
 * that share one cursor.
 */
#include "tools/resgen/SoundOgg.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace resgen {
namespace sound {

namespace {

const int kBlock = 1024;

void WritePage(const ogg_page& page, std::vector<uint8_t>* file) {
    file->insert(file->end(), page.header, page.header + page.header_len);
    file->insert(file->end(), page.body, page.body + page.body_len);
}

struct MemorySource {
    const std::vector<uint8_t>* bytes;
    size_t cursor;
};

// The result is a count of bytes, which equals fread's item count when `size` is 1, as vorbisfile
// passes it. At the end of the data it returns 0, which vorbisfile takes as end of file.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    MemorySource* m = static_cast<MemorySource*>(source);
    const size_t n = std::min(size * count, m->bytes->size() - m->cursor);
    memcpy(out, m->bytes->data() + m->cursor, n);
    m->cursor += n;
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    MemorySource* m = static_cast<MemorySource*>(source);
    const ogg_int64_t size = static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t target;
    switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = static_cast<ogg_int64_t>(m->cursor) + offset; break;
    case SEEK_END: target = size + offset; break;
    default: return -1;
    }
    // A target equal to the size is allowed, because vorbisfile seeks to the very end to learn the
    // length. A refused seek leaves the cursor where it was.
    if (target < 0 || target > size) return -1;
    m->cursor = static_cast<size_t>(target);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->cursor); }

}  // namespace

// The length comes from `left` alone, so `right`, when given, must hold at least as many samples.
bool EncodeOgg(const Mono& left, const Mono* right, float quality, int serial, std::vector<uint8_t>* file) {
    const int channels = right ? 2 : 1;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "brinewar resgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three headers out at once, so that the first audio packet starts on a
    // new page as Vorbis in Ogg requires.
    file->clear();
    while (ogg_stream_flush(&stream, &page)) WritePage(page, file);

    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 samples go in as 1024, 1024 and 452, and then a count of 0 marks the end.
        const size_t count = std::min<size_t>(kBlock, left.size() - done);
        if (count == 0) {
            // Writing zero samples tells the encoder that the input is over, so the loop below
            // drains the remaining blocks and the last packet carries the end mark.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            memcpy(buffer[0], left.data() + done, count * sizeof(float));
            if (right) memcpy(buffer[1], right->data() + done, count * sizeof(float));
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    WritePage(page, file);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Without an end-of-stream page by now, the pending data is flushed and the loop stopped;
        // otherwise it would go on signalling the end.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page)) WritePage(page, file);
            ended = true;
        }
    }
    // The order matters: the block refers to the analysis state and that state to `info`, so
    // `info` goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

bool DecodeOgg(const std::vector<uint8_t>& file, DecodedSound* sound) {
    MemorySource source{&file, 0};
    // No close callback is given, since the source is a local that owns nothing.
    const ov_callbacks callbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vf;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    sound->channels = info->channels;
    sound->rate = info->rate;
    sound->samples.clear();
    char buffer[4096];
    int section = 0;
    long got;
    // The arguments ask for little-endian, 2-byte, signed samples. `got` counts bytes, hence the
    // halving below.
    while ((got = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section)) > 0) {
        const int16_t* pcm = reinterpret_cast<const int16_t*>(buffer);
        sound->samples.insert(sound->samples.end(), pcm, pcm + got / 2);
    }
    ov_clear(&vf);
    // Zero is the regular end and a negative value an error, in which case the samples decoded so
    // far stay in `sound`.
    return got == 0;
}

}  // namespace sound
}  // namespace resgen
