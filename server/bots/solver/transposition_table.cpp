#include "transposition_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace lerva::solver {

namespace {

constexpr std::int16_t kNoUpper = std::numeric_limits<std::int16_t>::max();
constexpr Mask kLowCards = Mask{0xF} | Mask{0xF} << 6 | Mask{0xF} << 12 | Mask{0xF} << 18;

// The cards in play with the cardless low cards of each block (6 to 9)
// moved to its bottom: which of them are gone does not change the play.
Mask canonicalCards(Mask alive) {
    Mask cards = alive & ~kLowCards;
    for (int block = 0; block < 4; ++block) {
        const int base = block == kTrumpBlock ? kFirstTrumpBit : 6 * block;
        cards |= ((Mask{1} << kSixCount[alive >> base & 0xF]) - 1) << base;
    }
    return cards;
}

// Two positions of one outline differ only in the points of their cards,
// card for card in the order of each block: every line of play of one is a
// line of the other, and a side takes the same cards in both. So going from
// the position of `from` to that of `to` a side's value falls at most by the
// points of the cards that are worth less in `to`, and rises at most by
// those worth more. Returns {fall, rise} in value units.
std::array<int, 2> pointsApart(Mask from, Mask to) {
    std::array<int, 2> apart{};
    for (int block = 0; block < 4; ++block) {
        Mask x = from & blockMask(block), y = to & blockMask(block);
        if (x == y) continue;
        for (; x != 0; x &= x - 1, y &= y - 1) {
            const int difference = kLayoutPoints[std::countr_zero(y)] - kLayoutPoints[std::countr_zero(x)];
            apart[difference > 0] += difference < 0 ? -difference : difference;
        }
    }
    return {kUnitsPerPoint * apart[0], kUnitsPerPoint * apart[1]};
}

// What a search answered, kept in a stored pair of bounds.
void tighten(std::int16_t& lower, std::int16_t& upper, int value, int target) {
    if (value >= target) lower = static_cast<std::int16_t>(std::max<int>(lower, value));
    else upper = static_cast<std::int16_t>(std::min<int>(upper, value));
}

}  // namespace

TranspositionTable::TranspositionTable() : buckets_(std::size_t{1} << kTableBits) {}

// A new generation makes every stored slot stale without clearing the
// table; only when the counter wraps is the table wiped.
void TranspositionTable::forget() {
    if (++generation_ != 0) return;
    std::fill(buckets_.begin(), buckets_.end(), Bucket{});
    generation_ = 1;
}

// An outline has two buckets to choose from, side by side in memory.
std::size_t TranspositionTable::pairIndex(const PositionKey& key) const {
    return (mixHash(key.owners, key.outline) >> (64 - kTableBits)) & ~std::size_t{1};
}

// The bucket of `pair` that holds the key's outline, or null.
template <typename B>
B* TranspositionTable::matching(B* pair, const PositionKey& key) {
    for (int i = 0; i < 2; ++i)
        if (pair[i].owners == key.owners && pair[i].outline == key.outline) return &pair[i];
    return nullptr;
}

std::uint64_t TranspositionTable::tag(Mask alive) const {
    return canonicalCards(alive) | std::uint64_t{generation_} << kGenerationShift;
}

TranspositionTable::Found TranspositionTable::probe(const PositionKey& key, Mask alive, int units, int target) const {
    Found found{{0, units}, -1};
    const Bucket* bucket = matching(&buckets_[pairIndex(key)], key);
    if (bucket == nullptr) return found;
    const std::uint64_t tagged = tag(alive);
    for (const Slot& slot : bucket->slots) {
        if (!live(slot)) continue;
        std::array<int, 2> apart{};   // {fall, rise}: none for the position itself
        if (slot.tagged == tagged) found.best = slot.best;
        else if (slot.lower < target && slot.upper >= target) continue;   // widened, they cannot answer
        else apart = pointsApart(slot.tagged, tagged);
        found.bounds.lower = std::max(found.bounds.lower, slot.lower - apart[0]);
        found.bounds.upper = std::min(found.bounds.upper, slot.upper + apart[1]);
    }
    return found;
}

// A new outline takes the bucket of its pair that is stale, or else the one
// with fewer cards (tricks) left, whose searches were cheaper to repeat. In
// a bucket the newest position comes first and the oldest falls out: the
// searches nearby ask about it and its like.
void TranspositionTable::store(const PositionKey& key, Mask alive, int value, int target, int best) {
    Bucket* pair = &buckets_[pairIndex(key)];
    Bucket* bucket = matching(pair, key);
    if (bucket == nullptr) {
        auto worth = [&](const Bucket& b) {
            return live(b.slots[0]) ? std::popcount(b.slots[0].tagged & ~kGenerationBits) : -1;
        };
        bucket = worth(pair[0]) <= worth(pair[1]) ? &pair[0] : &pair[1];
        *bucket = Bucket{key.owners, key.outline, {}};
    }
    const std::uint64_t tagged = tag(alive);
    Slot* slots = bucket->slots;
    int at = 0;
    while (at < kSlots && slots[at].tagged != tagged) ++at;
    if (at == kSlots) {
        std::copy_backward(slots, slots + kSlots - 1, slots + kSlots);
        slots[0] = Slot{tagged, 0, kNoUpper, -1};
        at = 0;
    }
    tighten(slots[at].lower, slots[at].upper, value, target);
    if (best >= 0) slots[at].best = static_cast<std::int8_t>(best);
}

}  // namespace lerva::solver
