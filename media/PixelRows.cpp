#include "media/PixelRows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
using Bytes8 = uint8_t __attribute__((vector_size(8)));

// Eight bytes widened to eight 16-bit lanes as one vector: built lane by
// lane, WebAssembly takes eight inserts for it.
Pixels8 Widen8(const uint8_t* p) {
    Bytes8 c;
    std::memcpy(&c, p, sizeof c);
    return __builtin_convertvector(c, Pixels8);
}

Pixels8 Load8(const uint16_t* p) {
    Pixels8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store8(uint16_t* p, Pixels8 v) { std::memcpy(p, &v, sizeof v); }

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define KELVO_X86_PATHS 1
#else
#define KELVO_X86_PATHS 0
#endif

#if KELVO_X86_PATHS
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

// 16 pixels of the keyed copy: out's where in has the key, else in's.
__attribute__((target("avx2"))) inline __m256i Keyed16(const uint16_t* out, const uint16_t* in, __m256i keys) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, keys));
}

// 8 pixels of the same, in the AVX2 path's encoding.
__attribute__((target("avx2"))) inline __m128i Keyed8(const uint16_t* out, const uint16_t* in, __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    return _mm_blendv_epi8(s, d, _mm_cmpeq_epi16(s, keys));
}

// The portable path's row in 16-pixel vectors, its last 16 overlapping the
// ones before and worked out first; a row of 8 to 15 pixels (a sprite cut
// by an edge) is two 8-pixel vectors, and one narrower goes pixel by pixel.
__attribute__((target("avx2"))) void KeyedRowsAvx2(uint16_t* __restrict out, ptrdiff_t outPitch,
                                                   const uint16_t* __restrict in, ptrdiff_t inPitch, int32_t n,
                                                   int32_t h, uint16_t key) {
    if (n < 8) {
        KeyedRowsPortable(out, outPitch, in, inPitch, n, h, key);
        return;
    }
    if (n < 16) {
        const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
        for (int32_t y = 0; y < h; ++y, out += outPitch, in += inPitch) {
            const __m128i first = Keyed8(out, in, keys), last = Keyed8(out + n - 8, in + n - 8, keys);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 8), last);
        }
        return;
    }
    const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
    for (int32_t y = 0; y < h; ++y, out += outPitch, in += inPitch) {
        const __m256i last = Keyed16(out + n - 16, in + n - 16, keys);
        int32_t x = 0;
        for (; x + 16 <= n; x += 16) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), Keyed16(out + x, in + x, keys));
        }
        if (x < n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 16), last);
    }
}
#endif

using KeyedRowsFunction = decltype(&KeyedRowsPortable);

KeyedRowsFunction KeyedRowsOf(KeyedPath path) {
#if KELVO_X86_PATHS
    if (path == KeyedPath::kAvx512) return KeyedRowsAvx512;
    if (path == KeyedPath::kAvx2) return KeyedRowsAvx2;
#endif
    (void)path;
    return KeyedRowsPortable;
}

constexpr KeyedPath kPaths[] = {KeyedPath::kPortable, KeyedPath::kAvx2, KeyedPath::kAvx512};

KeyedPath Widest() {
    return Has(KeyedPath::kAvx512) ? KeyedPath::kAvx512
           : Has(KeyedPath::kAvx2) ? KeyedPath::kAvx2
                                   : KeyedPath::kPortable;
}

}  // namespace

KeyedPath KeyedPathFor(const char* want) {
    if (want == nullptr || *want == 0) return Widest();
    for (const KeyedPath p : kPaths) {
        if (std::strcmp(want, Name(p)) != 0) continue;
        if (Has(p)) return p;
        std::fprintf(stderr, "kelvo: KELVO_PIXELS=%s: this build or processor has no %s; taking %s\n", want, want,
                     Name(Widest()));
        return Widest();
    }
    std::fprintf(stderr, "kelvo: KELVO_PIXELS=%.40s is none of portable, avx2, avx512; taking %s\n", want,
                 Name(Widest()));
    return Widest();
}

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

uint16_t Blend(uint16_t dst, uint32_t rgb, uint32_t a) {
    const uint32_t r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    const uint32_t dr = ((dst >> 11) & 31) * 255 / 31, dg = ((dst >> 5) & 63) * 255 / 63, db = (dst & 31) * 255 / 31;
    const uint32_t na = 255 - a;
    const uint32_t mr = (r * a + dr * na + 127) / 255, mg = (g * a + dg * na + 127) / 255,
                   mb = (b * a + db * na + 127) / 255;
    return static_cast<uint16_t>(((mr >> 3) << 11) | ((mg >> 2) << 5) | (mb >> 3));
}

// Blend's arithmetic, eight pixels at a time in 16-bit lanes, where every
// step fits, with multiplies and shifts for the divisions: 255 c / 31 is
// 2106 c / 256 for a 5-bit channel c, 255 c / 63 is 4 c + 49 c / 1024 for a
// 6-bit one, and v / 255 is (v + 1 + v/256) / 256 for the sums below 65153
// a blend adds up (each checked for every value it takes). Eight pixels of
// no coverage (most of a large text's box) are left at once, and eight of
// full coverage painted.
void BlendRow(uint16_t* out, const uint8_t* coverage, int32_t n, uint32_t rgb) {
    const uint16_t r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    const uint16_t solid = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t eight;
        std::memcpy(&eight, coverage + x, sizeof eight);
        if (eight == 0) continue;
        if (eight == ~uint64_t{0}) {
            Store8(out + x, Pixels8{} + solid);
            continue;
        }
        const Pixels8 a = Widen8(coverage + x);
        const Pixels8 na = 255 - a;
        const Pixels8 d = Load8(out + x);
        const Pixels8 cg = (d >> 5) & 63;
        const Pixels8 dr = ((d >> 11) * 2106) >> 8, dg = (cg << 2) + ((cg * 49) >> 10), db = ((d & 31) * 2106) >> 8;
        auto mix = [&](uint16_t s, Pixels8 under) {
            const Pixels8 v = s * a + under * na + 127;
            return (v + 1 + (v >> 8)) >> 8;
        };
        const Pixels8 mr = mix(r, dr), mg = mix(g, dg), mb = mix(b, db);
        Store8(out + x, ((mr >> 3) << 11) | ((mg >> 2) << 5) | (mb >> 3));
    }
    for (; x < n; ++x) {
        const uint32_t a = coverage[x];
        if (a != 0) out[x] = a == 255 ? solid : Blend(out[x], rgb, a);
    }
}

const char* Name(KeyedPath path) {
    switch (path) {
        case KeyedPath::kAvx2: return "avx2";
        case KeyedPath::kAvx512: return "avx512";
        case KeyedPath::kPortable: break;
    }
    return "portable";
}

bool Has(KeyedPath path) {
#if KELVO_X86_PATHS
    __builtin_cpu_init();
    if (path == KeyedPath::kAvx512) return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (path == KeyedPath::kAvx2) return __builtin_cpu_supports("avx2");
#endif
    return path == KeyedPath::kPortable;
}

KeyedPath ChosenKeyedPath() {
    // Fixed at the first call, whenever that comes.
    static const KeyedPath chosen = KeyedPathFor(std::getenv("KELVO_PIXELS"));
    return chosen;
}

void KeyedRowsOn(KeyedPath path, uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n,
                 int32_t h, uint16_t key) {
    KeyedRowsOf(Has(path) ? path : KeyedPath::kPortable)(out, outPitch, in, inPitch, n, h, key);
}

// A build with the portable path alone (WebAssembly) calls it directly,
// with no pointer to load and call through for every copy.
void KeyedRows(uint16_t* out, ptrdiff_t outPitch, const uint16_t* in, ptrdiff_t inPitch, int32_t n, int32_t h,
               uint16_t key) {
#if KELVO_X86_PATHS
    static const KeyedRowsFunction chosen = KeyedRowsOf(ChosenKeyedPath());
    chosen(out, outPitch, in, inPitch, n, h, key);
#else
    KeyedRowsPortable(out, outPitch, in, inPitch, n, h, key);
#endif
}

}  // namespace kelvo::pixels
