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
// KeyedRows uses AVX-512 where the processor has it; KeyedRowsPortable, its
// fallback, eight pixels at a time in any target's vectors (SSE2,
// WebAssembly's SIMD).
void KeyedRows(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
               uint16_t key);
void KeyedRowsPortable(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
                       uint16_t key);

}  // namespace kelvo::pixels
