#include "media/PixelRows.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace kelvo::pixels {

// A pixel whose two bytes are alike (black, white) is a memset, which the C
// library and WebAssembly's bulk memory do faster than any loop of ours.
void Fill(uint16_t* out, size_t n, uint16_t pixel) {
    if ((pixel & 0xFF) == (pixel >> 8)) {
        std::memset(out, pixel & 0xFF, n * sizeof(uint16_t));
    } else {
        std::fill_n(out, n, pixel);
    }
}

namespace {

using Pixels8 = uint16_t __attribute__((vector_size(16)));

Pixels8 Load8(const uint16_t* p) {
    Pixels8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store8(uint16_t* p, Pixels8 v) { std::memcpy(p, &v, sizeof v); }

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
// A store that leaves the key's pixels out, 32 pixels at a time, the end of
// a row under a mask.
__attribute__((target("avx512f,avx512bw"))) void KeyedRowsAvx512(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in,
                                                                 ptrdiff_t inPitch, int32_t n, int32_t h,
                                                                 uint16_t key) {
    const __m512i keys = _mm512_set1_epi16(static_cast<short>(key));
    const int32_t whole = n & ~31;
    const __mmask32 tail = static_cast<__mmask32>((uint64_t{1} << (n - whole)) - 1);
    for (int32_t y = 0; y < h; ++y, out += outPitch, in += inPitch) {
        for (int32_t x = 0; x < whole; x += 32) {
            const __m512i s = _mm512_loadu_si512(in + x);
            _mm512_mask_storeu_epi16(out + x, _mm512_cmpneq_epi16_mask(s, keys), s);
        }
        if (tail) {
            const __m512i s = _mm512_maskz_loadu_epi16(tail, in + whole);
            _mm512_mask_storeu_epi16(out + whole, _mm512_mask_cmpneq_epi16_mask(tail, s, keys), s);
        }
    }
}

using KeyedRowsFunction = decltype(&KeyedRowsPortable);

KeyedRowsFunction ChooseKeyedRows() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512bw") ? KeyedRowsAvx512 : KeyedRowsPortable;
}
#endif

}  // namespace

// A row of eight or more that is no multiple of eight ends with the last
// eight pixels, which overlap the ones before (a pixel copied twice comes
// out the same): worked out from the row as it was, before anything is
// stored, since loading what was just stored would stall.
void KeyedRowsPortable(uint16_t* __restrict out, ptrdiff_t outPitch, const uint16_t* __restrict in, ptrdiff_t inPitch,
                       int32_t n, int32_t h, uint16_t key) {
    const Pixels8 keys = Pixels8{} + key;
    for (int32_t y = 0; y < h; ++y, out += outPitch, in += inPitch) {
        if (n < 8) {
            for (int32_t x = 0; x < n; ++x) out[x] = in[x] == key ? out[x] : in[x];
            continue;
        }
        auto eight = [&](int32_t x) {
            const Pixels8 s = Load8(in + x), d = Load8(out + x);
            const Pixels8 keep = reinterpret_cast<Pixels8>(s == keys);
            return (d & keep) | (s & ~keep);
        };
        const Pixels8 last = eight(n - 8);
        int32_t x = 0;
        for (; x + 8 <= n; x += 8) Store8(out + x, eight(x));
        if (x < n) Store8(out + n - 8, last);
    }
}

void KeyedRows(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
               uint16_t key) {
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
    // Chosen at the first call, whenever that comes.
    static const KeyedRowsFunction chosen = ChooseKeyedRows();
    chosen(out, outPitch, in, inPitch, n, h, key);
#else
    KeyedRowsPortable(out, outPitch, in, inPitch, n, h, key);
#endif
}

}  // namespace kelvo::pixels
