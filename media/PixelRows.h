// The inner loops of Surface's fills and keyed copies, whole blocks of rows
// at a time, in the widest vectors the processor has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo::pixels {

// n pixels of one value.
void Fill(uint16_t* out, size_t n, uint16_t pixel);

// out = in wherever in is not the key, over h rows of n pixels, out's rows
// outPitch pixels apart and in's inPitch; the two blocks do not overlap.
// KeyedRows takes the widest path the processor has: AVX-512 (32 pixels a
// store under a mask), AVX2 (16 pixels a blend), or the portable one, eight
// pixels at a time in any target's vectors (SSE2, WebAssembly's SIMD).
void KeyedRows(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
               uint16_t key);
void KeyedRowsPortable(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
                       uint16_t key);

enum class KeyedPath { kPortable, kAvx2, kAvx512 };
// "portable", "avx2", "avx512".
const char* Name(KeyedPath path);
// Whether this build and processor can run the path (portable: always).
bool Has(KeyedPath path);
// The path KeyedRows takes, fixed at its first use: the widest one the
// processor has, or the one the environment's KELVO_PIXELS names
// (portable|avx2|avx512), so that tests and the bench can time and check a
// narrower path on a wider processor. A name that is unknown, or a path the
// processor lacks, is reported on stderr and the widest path is taken.
KeyedPath ChosenKeyedPath();
// The path a KELVO_PIXELS of want (null: unset) chooses.
KeyedPath KeyedPathFor(const char* want);
// KeyedRows on the given path; a path the processor lacks takes the portable one.
void KeyedRowsOn(KeyedPath path, uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n,
                 int32_t h, uint16_t key);

// Text's coverage blended onto n pixels in the colour rgb (red in the low
// byte): each channel widened to 8 bits, mixed by the coverage a out of
// 255, rounded, and packed again. Coverage 0 leaves a pixel as it was and
// 255 paints the colour itself.
void BlendRow(uint16_t* out, const uint8_t* coverage, int32_t n, uint32_t rgb);
// The same, one pixel.
uint16_t Blend(uint16_t dst, uint32_t rgb, uint32_t a);

}  // namespace kelvo::pixels
