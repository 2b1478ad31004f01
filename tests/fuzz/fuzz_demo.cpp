// Arbitrary bytes as a demo file: the reader either refuses them as a
// damaged demo naming the file, or reads a demo whose counts hold.
#include <cstdint>
#include <string>

#include "platform/demo/DemoFormat.h"
#include "tests/fuzz/fuzz_support.h"

using kelvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const kelvo::demo::Demo demo = kelvo::demo::Parse(bytes, "fuzz.demo");
        Check(demo.passes >= 0, "a demo of negative length");
    } catch (const kelvo::demo::DemoError& e) {
        Check(std::string(e.what()).find("fuzz.demo") != std::string::npos, "a refusal that does not name the file");
    }
    return 0;
}
