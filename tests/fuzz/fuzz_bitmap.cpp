// Arbitrary bytes as a bitmap file: the reader either refuses them with a
// message naming the file, or gives a picture within the sides it allows
// whose pixels are all there.
#include <cstdint>
#include <string>

#include "media/BitmapFile.h"
#include "tests/fuzz/fuzz_support.h"

using kelvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelvo::fuzz::Scratch input("in.bmp");
    kelvo::fuzz::WriteInput(input.Path(), data, size);
    kelvo::BitmapPixels pixels;
    std::string error;
    if (!kelvo::ReadBitmapFile(input.Path(), &pixels, &error)) {
        Check(error.find(input.Path()) != std::string::npos, "a refusal that does not name the file");
        return 0;
    }
    Check(pixels.width > 0 && pixels.height > 0 && pixels.width <= kelvo::kMaxBitmapSide &&
              pixels.height <= kelvo::kMaxBitmapSide,
          "a picture of impossible size");
    Check(pixels.pixels.size() == static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height),
          "pixels missing from the picture");
    return 0;
}
