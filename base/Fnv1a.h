// FNV-1a, the hash of the file formats' checksums and of the game's state:
// 32 bits for the demo's checksums, 64 bits for the state hash. Each byte is
// mixed in with an exclusive or and a multiplication by the prime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kelvo {

template <typename Word>
class Fnv1a {
    static_assert(std::is_same_v<Word, uint32_t> || std::is_same_v<Word, uint64_t>);

public:
    static constexpr Word kOffsetBasis = sizeof(Word) == 4 ? Word(2166136261u) : Word(14695981039346656037ull);
    static constexpr Word kPrime = sizeof(Word) == 4 ? Word(16777619u) : Word(1099511628211ull);

    void Add(const void* bytes, size_t n) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        for (size_t k = 0; k < n; ++k) h_ = static_cast<Word>((h_ ^ b[k]) * kPrime);
    }
    Word Value() const { return h_; }

private:
    Word h_ = kOffsetBasis;
};

using Fnv32 = Fnv1a<uint32_t>;
using Fnv64 = Fnv1a<uint64_t>;

}  // namespace kelvo
