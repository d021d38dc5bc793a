/*
 * Tests the decode filters that turn a stored archive member back into its plain bytes, and the
 * settings they are built from. A filter is picked by GUID, asked for the decoded size with a null
 * output, then called again with a buffer of that size. The XOR tests check where the key
 * restarts; the LZMA tests cover header fields, damaged data and the extension list. Settings
 * tests check that refused text leaves the previous value in place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "tools/vfspack/LzmaAloneEncode.h"
#include "vfs/IFilter.h"
#include "vfs/LAchiverDecoder.h"
#include "vfs/LCryptoDecoder.h"

using namespace MelkVFS;

namespace {

// A fixed seed makes the bytes the same on each run, so a failure can be repeated.
std::vector<uint8_t> Sample(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    // Text-like: compressible but not trivial.
    for (uint8_t& b : data) b = static_cast<uint8_t>("abcdefgh \n"[random() % 10]);
    return data;
}

// Uses EXPECT because ASSERT cannot return from a function with a value; a failed encode is
// reported and the caller goes on with whatever the stream holds.
std::vector<uint8_t> Lzma(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> stream;
    EXPECT_TRUE(vfspack::LzmaAloneEncode(plain, 6, &stream));
    return stream;
}

// Asks for the size, then decodes into exactly that many bytes, as the file system does.
std::vector<uint8_t> DecodeAll(IFilter& filter, const char* name, const std::vector<uint8_t>& src, uint32_t* produced) {
    uint32_t size = 0;
    EXPECT_EQ(filter.Decode(name, src.data(), static_cast<uint32_t>(src.size()), nullptr, &size), 0u);
    std::vector<uint8_t> out(size);
    uint32_t capacity = size;
    *produced = filter.Decode(name, src.data(), static_cast<uint32_t>(src.size()), out.data(), &capacity);
    // The buffer keeps its announced size even when the decoder stops early, so callers must
    // compare the produced count with it to see a short result.
    return out;
}

}  // namespace

TEST(CreateDecodeFilter, PicksTheFilterByItsStoredGuidBytes) {
    // These are the GUID's bytes as they lie in memory and in the archive, not its printed form:
    // db ef 38 09 is Data1 0x0938efdb on a little-endian machine. Hence the memcpy and memcmp
    // instead of a GUID literal.
    const uint8_t lzma[16] = {0xdb, 0xef, 0x38, 0x09, 0x6e, 0x3c, 0xde, 0x48, 0x91, 0x3f, 0x87, 0x50, 0x07, 0xb8, 0x41, 0x1b};
    const uint8_t crypto[16] = {0xd1, 0xc3, 0xd3, 0x21, 0x60, 0x67, 0x46, 0x46, 0x83, 0x6c, 0x82, 0xb9, 0x54, 0xd7, 0x54, 0xe8};
    GUID id;
    memcpy(&id, lzma, 16);
    std::unique_ptr<IDecodeFilter> a(CreateDecodeFilter(&id));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(memcmp(a->GetFilterId(), lzma, 16), 0);
    memcpy(&id, crypto, 16);
    std::unique_ptr<IDecodeFilter> b(CreateDecodeFilter(&id));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(memcmp(b->GetFilterId(), crypto, 16), 0);
    // Changes the last byte from e8 to e9. An id that is one bit off must give no filter instead
    // of the nearest one.
    id.Data4[7] ^= 1;
    EXPECT_EQ(CreateDecodeFilter(&id), nullptr);
}

TEST(LCryptoDecoder, SizeQueryThenXorWithTheKeyRestartingPerCall) {
    SFilterSettings settings = SFilterSettings::Defaults();
    ASSERT_TRUE(settings.SetXorKey("abc"));
    LCryptoDecoder filter(settings);
    const std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6, 7};
    uint32_t produced = 0;
    // Seven bytes under a three-byte key end on 'a', so a key position carried over to the next
    // call would start it at 'b' and fail the comparison. The second round also passes a name,
    // which must not change the result.
    for (int call = 0; call < 2; ++call) {
        std::vector<uint8_t> out = DecodeAll(filter, call ? "x.ogg" : nullptr, src, &produced);
        ASSERT_EQ(produced, 7u);
        const std::vector<uint8_t> expected = {1 ^ 'a', 2 ^ 'b', 3 ^ 'c', 4 ^ 'a', 5 ^ 'b', 6 ^ 'c', 7 ^ 'a'};
        EXPECT_EQ(out, expected);
        // XOR with the same key undoes itself, so decoding the output must return the source.
        EXPECT_EQ(DecodeAll(filter, nullptr, out, &produced), src);
    }
    EXPECT_TRUE(filter.IsApplicable("anything.at.all"));
}

TEST(LCryptoDecoder, DefaultKeyHasElevenCharacters) {
    LCryptoDecoder filter(SFilterSettings::Defaults());
    // Zeros XORed with the key give the key itself. 23 bytes are two rounds of 11 plus one, enough
    // for the loop below to compare index 11 with index 22.
    const std::vector<uint8_t> zeros(23, 0);
    uint32_t produced = 0;
    const std::vector<uint8_t> key = DecodeAll(filter, nullptr, zeros, &produced);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(key[i], key[i + 11]) << i;
    EXPECT_NE(key[0], 0);
    // Over 23 bytes a repeat every 11 and a shorter one together leave a single byte repeated, so
    // a varied key shows the repeat is not a shorter key's.
    EXPECT_LT(std::count(key.begin(), key.begin() + 11, key[0]), 11);
}

// The byte packs the model as (pb * 5 + lp) * 9 + lc: 93 is (2 * 5 + 0) * 9 + 3, and 224, the
// largest valid value, is (4 * 5 + 4) * 9 + 8. The work area holds 1846 + (768 << (lc + lp))
// entries of two bytes, so 93 gives 2 * (1846 + 6144) = 15980.
TEST(LAchiverDecoder, PropertiesByteSetsTheModel) {
    struct Case {
        uint8_t properties;
        uint32_t lc, lp, pb, workArea;
    } cases[] = {
        {93, 3, 0, 2, 2 * (1846 + (768 << 3))},
        {0, 0, 0, 0, 2 * (1846 + 768)},
        {224, 8, 4, 4, 2 * (1846 + (768 << 12))},
        {9 * 2 + 1, 1, 2, 0, 2 * (1846 + (768 << 3))},
    };
    for (const Case& c : cases) {
        LAchiverDecoder filter(SFilterSettings::Defaults());
        std::vector<uint8_t> stream = Lzma(Sample(100, 1));
        stream[0] = c.properties;
        uint32_t produced = 0;
        // The payload was encoded before the byte was replaced, so the decoded bytes mean nothing
        // here and are not checked; the call is made for the model it sets.
        DecodeAll(filter, nullptr, stream, &produced);
        EXPECT_EQ(filter.GetLc(), c.lc) << int(c.properties);
        EXPECT_EQ(filter.GetLp(), c.lp) << int(c.properties);
        EXPECT_EQ(filter.GetPb(), c.pb) << int(c.properties);
        EXPECT_EQ(filter.GetWorkAreaSize(), c.workArea) << int(c.properties);
    }
}

// 225 is 9 * 5 * 5, one past the largest properties byte that can be unpacked.
TEST(LAchiverDecoder, RoundTripAndAnInvalidPropertiesByteKeepsThePrevious) {
    LAchiverDecoder filter(SFilterSettings::Defaults());
    const std::vector<uint8_t> plain = Sample(70000, 2);
    std::vector<uint8_t> stream = Lzma(plain);
    uint32_t produced = 0;
    EXPECT_EQ(DecodeAll(filter, "a.dds", stream, &produced), plain);
    EXPECT_EQ(produced, plain.size());

    // The encoder's properties stay in force for a following stream whose byte is out of range.
    stream[0] = 225;
    EXPECT_EQ(DecodeAll(filter, "a.dds", stream, &produced), plain);
    EXPECT_EQ(produced, plain.size());

    // A new filter has no earlier properties to fall back on, so the same stream yields nothing
    // and no work area is set up.
    LAchiverDecoder fresh(SFilterSettings::Defaults());
    DecodeAll(fresh, "a.dds", stream, &produced);
    EXPECT_EQ(produced, 0u);
    EXPECT_EQ(fresh.GetWorkAreaSize(), 0u);
}

// The header is 13 bytes: properties, a four-byte dictionary size, then an eight-byte
// little-endian plain size from offset 5. Offset 9 is the fifth size byte, so a 1 there announces
// 2^32 + 5000. Offset 12 is the top byte. Both patches make the upper half non-zero, which a
// 32-bit size cannot hold.
TEST(LAchiverDecoder, SizeQueryReportsTheHeaderSizeOrRefusesTheStream) {
    LAchiverDecoder filter(SFilterSettings::Defaults());
    const std::vector<uint8_t> stream = Lzma(Sample(5000, 3));
    struct Case {
        const char* what;
        size_t length;
        int patchOffset;
        uint8_t patchValue;
        uint32_t reported;
    } cases[] = {
        {"whole stream", stream.size(), -1, 0, 5000},
        {"header only", 13, -1, 0, 5000},
        {"shorter than the header", 12, -1, 0, kUndecodableSize},
        {"empty", 0, -1, 0, kUndecodableSize},
        {"size above 32 bits", stream.size(), 9, 1, kUndecodableSize},
        {"unknown size", stream.size(), 12, 0xff, kUndecodableSize},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> src(stream.begin(), stream.begin() + c.length);
        if (c.patchOffset >= 0) src[c.patchOffset] = c.patchValue;
        uint32_t size = 0;
        // The return value is 0 for good and refused streams alike; a refusal shows only in the
        // size written back.
        EXPECT_EQ(filter.Decode("a.x", src.data(), static_cast<uint32_t>(src.size()), nullptr, &size), 0u) << c.what;
        EXPECT_EQ(size, c.reported) << c.what;
    }
}

TEST(LAchiverDecoder, BrokenStreamsYieldFewerBytesThanAnnounced) {
    LAchiverDecoder filter(SFilterSettings::Defaults());
    const std::vector<uint8_t> plain = Sample(20000, 4);
    const std::vector<uint8_t> good = Lzma(plain);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> flipped = good;
    // Starts past the 13 header bytes, so the size query still announces 20000 and the shortfall
    // must come from the damaged data.
    for (size_t i = 13; i < flipped.size(); i += 7) flipped[i] ^= 0x5a;
    std::vector<uint8_t> overstated = good;
    overstated[5] += 1;  // one byte more announced than the data holds
    for (const std::vector<uint8_t>* bad : {&truncated, &flipped, &overstated}) {
        uint32_t produced = 0;
        const std::vector<uint8_t> out = DecodeAll(filter, "a.x", *bad, &produced);
        // The produced count is the sole sign of failure, so a caller that ignores it would take a
        // partly filled buffer for the whole member.
        EXPECT_NE(produced, out.size());
    }
    uint32_t produced = 0;
    // The same filter must still decode a good stream, which shows that the failed ones left
    // nothing behind that spoils the next call.
    EXPECT_EQ(DecodeAll(filter, "a.x", good, &produced), plain);
}

TEST(LAchiverDecoder, ExtensionListDecidesTheMembers) {
    SFilterSettings settings = SFilterSettings::Defaults();
    LAchiverDecoder filter(settings);
    EXPECT_TRUE(filter.IsApplicable("shot.ogg"));  // no block: every member
    const std::vector<uint8_t> block = CExtensionList::Build({"dds"}, settings.scramble);
    filter.SetParams(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_TRUE(filter.IsApplicable(nullptr));
    EXPECT_TRUE(filter.IsApplicable("bg.dds"));
    EXPECT_FALSE(filter.IsApplicable("shot.ogg"));
    const std::vector<uint8_t> stream = Lzma(Sample(100, 5));
    // The odd starting value proves that the query itself writes the 0. For a name outside the
    // list the size is 0, not kUndecodableSize, so the two cases can be told apart.
    uint32_t size = 1234;
    EXPECT_EQ(filter.Decode("shot.ogg", stream.data(), static_cast<uint32_t>(stream.size()), nullptr, &size), 0u);
    EXPECT_EQ(size, 0u);
}

TEST(FilterSettings, ParsingKeepsTheOldValueOnBadInput) {
    struct Case {
        const char* text;
        bool accepted;
    } tables[] = {
        {"00112233445566778899AABBCCDDEEFF", true},
        {"00112233445566778899aabbccddeef", false},
        {"00112233445566778899aabbccddeeff0", false},
        {"0011223344556677889 aabbccddeeff", false},
        {"", false},
        {nullptr, false},
    };
    // A table is exactly 32 hex digits in either case. The rows try 31 and 33 digits, and one of
    // 32 characters with a space among them, so that its length cannot be the reason for the
    // refusal.
    for (const Case& c : tables) {
        SFilterSettings settings = SFilterSettings::Defaults();
        EXPECT_EQ(settings.SetScrambleTable(c.text), c.accepted) << (c.text ? c.text : "null");
        if (c.accepted) {
            EXPECT_EQ(settings.scramble[0], 0x00);
            EXPECT_EQ(settings.scramble[10], 0xaa);
            EXPECT_EQ(settings.scramble[15], 0xff);
        } else {
            EXPECT_EQ(settings.scramble, SFilterSettings::Defaults().scramble);
        }
    }
    SFilterSettings settings = SFilterSettings::Defaults();
    EXPECT_FALSE(settings.SetXorKey(""));
    // Key lengths run from 1 to 64: 65 is refused here and 64 accepted below, and the key stays at
    // its default until then.
    EXPECT_FALSE(settings.SetXorKey(std::string(65, 'k').c_str()));
    EXPECT_EQ(settings.xorKey, SFilterSettings::Defaults().xorKey);
    EXPECT_EQ(settings.xorKey.size(), 11u);
    EXPECT_TRUE(settings.SetXorKey(std::string(64, 'k').c_str()));
    EXPECT_EQ(settings.xorKey, std::string(64, 'k'));
}
