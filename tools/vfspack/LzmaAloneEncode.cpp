#include "tools/vfspack/LzmaAloneEncode.h"

#include <lzma.h>

#include <algorithm>

namespace vfspack {

namespace {

const uint32_t kMinDictionary = 4096;
const size_t kUnpackedSizeOffset = 5;

}  // namespace

bool LzmaAloneEncode(const std::vector<uint8_t>& plain, uint32_t preset, std::vector<uint8_t>* stream) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset)) return false;
    // A dictionary larger than the member buys nothing and costs the reader memory.
    uint32_t dictionary = kMinDictionary;
    while (dictionary < plain.size() && dictionary < options.dict_size) dictionary *= 2;
    options.dict_size = std::min(dictionary, options.dict_size);

    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&strm, &options) != LZMA_OK) return false;
    // LZMA1 has no stored chunks: incompressible data grows by a few percent.
    stream->resize(plain.size() + plain.size() / 16 + 4096);
    strm.next_in = plain.data();
    strm.avail_in = plain.size();
    lzma_ret ret = LZMA_OK;
    while (ret == LZMA_OK) {
        if (strm.total_out == stream->size()) stream->resize(stream->size() * 2);
        strm.next_out = stream->data() + strm.total_out;
        strm.avail_out = stream->size() - strm.total_out;
        ret = lzma_code(&strm, LZMA_FINISH);
    }
    const size_t written = strm.total_out;
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END) return false;
    stream->resize(written);

    // The encoder writes "size unknown"; the reader sizes its buffer from this field.
    const uint64_t size = plain.size();
    for (int i = 0; i < 8; ++i) (*stream)[kUnpackedSizeOffset + i] = static_cast<uint8_t>(size >> (8 * i));
    return true;
}

}  // namespace vfspack
