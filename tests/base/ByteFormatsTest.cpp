// The byte formats the files share: little-endian fields of every width and
// FNV-1a in 32 and 64 bits, against bytes and published hash values written
// out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Fnv1a.h"
#include "base/LittleEndian.h"

namespace kelvo {
namespace {

TEST(LittleEndian, LowestByteFirstInEveryWidth) {
    std::string s;
    AppendLe(s, uint16_t{0x0102});
    AppendLe(s, uint32_t{0x03040506});
    AppendLe(s, uint64_t{0x0708090a0b0c0dfeull});
    EXPECT_EQ(s, std::string("\x02\x01\x06\x05\x04\x03\xfe\x0d\x0c\x0b\x0a\x09\x08\x07", 14));

    std::vector<uint8_t> v;
    AppendLe(v, uint32_t{0xfffffffeu});
    EXPECT_EQ(v, (std::vector<uint8_t>{0xfe, 0xff, 0xff, 0xff}));

    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    EXPECT_EQ(LoadLe<uint16_t>(p), 0x0102);
    EXPECT_EQ(LoadLe<uint32_t>(p + 2), 0x03040506u);
    EXPECT_EQ(LoadLe<uint64_t>(p + 6), 0x0708090a0b0c0dfeull);

    unsigned char b[4] = {};
    StoreLe(static_cast<uint32_t>(int32_t{-2}), b);
    EXPECT_EQ(static_cast<int32_t>(LoadLe<uint32_t>(b)), -2);
    EXPECT_EQ(b[0], 0xfe);
    EXPECT_EQ(b[3], 0xff);
}

TEST(Fnv1a, PublishedValues) {
    const struct {
        std::string text;
        uint32_t h32;
        uint64_t h64;
    } cases[] = {
        {"", 0x811c9dc5u, 0xcbf29ce484222325ull},
        {"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
        {"foobar", 0xbf9cf968u, 0x85944171f73967e8ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Fnv32 f32;
        f32.Add(c.text.data(), c.text.size());
        EXPECT_EQ(f32.Value(), c.h32);
        Fnv64 f64;
        f64.Add(c.text.data(), c.text.size());
        EXPECT_EQ(f64.Value(), c.h64);
    }
    // Added in pieces, the same as at once.
    Fnv32 pieces;
    pieces.Add("foo", 3);
    pieces.Add("bar", 3);
    EXPECT_EQ(pieces.Value(), 0xbf9cf968u);
}

}  // namespace
}  // namespace kelvo
