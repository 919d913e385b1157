// What the search learnt at trick starts, in one table. Its buckets are
// found by the outline of a position (who holds each card in play, in the
// order of its block, whatever the points of each card) and hold the
// bounds of the last six positions of that outline, one word each.
// Positions of one outline differ only in the points of their cards, so the
// bounds of each hold for the others too, widened by the points that
// differ; the bounds of the position itself hold as they are. One probe
// reads one pair of cache lines: the exact bounds, the alike ones and the
// card that answered last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "position_key.h"

namespace lerva::solver {

struct Bounds {
    int lower = 0;
    int upper = 0;
};

class TranspositionTable {
public:
    TranspositionTable();

    // Makes everything stored stale.
    void forget();

    struct Found {
        Bounds bounds;
        int best = -1;   // the card that answered last time, or -1
    };
    // What is known of the position with `key` and the cards `alive` in
    // play, within [0, units] (all that is left to win), for the question
    // "at least `target`?": bounds of positions alike are widened only
    // where they may answer it.
    Found probe(const PositionKey& key, Mask alive, int units, int target) const;
    // Starts reading the position's place into the cache.
    void prefetch(const PositionKey& key) const {
        const Bucket* pair = &buckets_[pairIndex(key)];
        __builtin_prefetch(pair);
        __builtin_prefetch(pair + 1);
    }

    // The search answered `value` to the question "at least `target`?".
    void store(const PositionKey& key, Mask alive, int value, int target, int best);

private:
    // A position's cards in play, its bounds and the card that answered,
    // packed in one word so that a bucket's line holds six of them.
    using Slot = std::uint64_t;
    static constexpr int kSlots = 6;
    struct alignas(64) Bucket {
        std::uint64_t owners = 0;
        std::uint64_t outline = 0;   // the key's outline, the generation in the top bits
        Slot slots[kSlots] = {};     // newest first; 0: empty
    };
    static_assert(sizeof(Bucket) == 64, "a bucket is one cache line");

    std::size_t pairIndex(const PositionKey& key) const;
    template <typename B>
    static B* matching(B* pair, std::uint64_t owners, std::uint64_t outline);
    std::uint64_t outlineTag(const PositionKey& key) const {
        return key.outline | std::uint64_t{generation_} << kGenerationShift;
    }

    // Buckets, as a power of two: measured on whole deals (benchmarks),
    // smaller tables cost more nodes than their cache misses save, and
    // larger ones lose to the memory they touch what their nodes save.
    static constexpr int kTableBits = 18;
    static constexpr int kGenerationShift = 48;   // an outline's own bits end below bit 30 (position_key.cpp)

    std::vector<Bucket> buckets_;
    std::uint16_t generation_ = 1;
};

}  // namespace lerva::solver
