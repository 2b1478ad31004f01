// Arbitrary bytes as a map file. LoadMap must accept exactly the files whose
// header is sane and whose length holds the cells it announces, read those
// cells as they are, leave the map untouched otherwise, and a map it loaded
// must save back to the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/GeMap.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelvo::fuzz::Check;

// Decoded here on its own, so the check does not share a mistake with GeMap.
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelvo::fuzz::Scratch inputFile("in.map"), savedFile("saved.map");
    const std::string& input = inputFile.Path();
    const std::string& saved = savedFile.Path();
    kelvo::fuzz::WriteInput(input, data, size);
    kelvo::GeMap map;
    Check(map.CreateMap(1, 1), "CreateMap(1, 1)");
    map.SetTile(1, 1, 12345);
    const bool loaded = map.LoadMap(input);

    bool acceptable = false;
    int64_t width = 0, height = 0;
    if (size >= 8) {
        width = Le32(data);
        height = Le32(data + 4);
        acceptable = width >= 0 && height >= 0 && width * height <= INT32_MAX &&
                     8 + 4 * width * height <= static_cast<int64_t>(size);
    }
    Check(loaded == acceptable, loaded ? "accepted a damaged file" : "refused a sound file");
    if (!loaded) {
        Check(map.lWidth() == 1 && map.lHeight() == 1 && map.GetTile(1, 1) == 12345, "a refused file changed the map");
        return 0;
    }
    Check(map.lWidth() == width && map.lHeight() == height, "size differs from the header");
    // A map 0 tiles wide may still be INT32_MAX tiles high: walk the rows
    // only when they hold cells.
    const uint8_t* cell = data + 8;
    for (int32_t y = 1; map.lWidth() > 0 && y <= map.lHeight(); ++y) {
        for (int32_t x = 1; x <= map.lWidth(); ++x, cell += 4) Check(map.GetTile(x, y) == Le32(cell), "cell differs");
    }
    Check(map.GetTile(0, 1) == 0 && map.GetTile(1, 0) == 0, "a cell before the map is not 0");
    if (map.lWidth() < INT32_MAX) Check(map.GetTile(map.lWidth() + 1, 1) == 0, "a cell right of the map is not 0");
    if (map.lHeight() < INT32_MAX) Check(map.GetTile(1, map.lHeight() + 1) == 0, "a cell below the map is not 0");

    Check(map.SaveMap(saved), "SaveMap of a loaded map");
    const std::string back = kelvo::fuzz::ReadBack(saved);
    const auto used = static_cast<size_t>(8 + 4 * width * height);
    Check(back.size() == used && std::memcmp(back.data(), data, used) == 0, "saved bytes differ from the loaded ones");
    return 0;
}
