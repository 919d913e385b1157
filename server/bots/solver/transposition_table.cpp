#include "transposition_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace lerva::solver {

namespace {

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
//
// Where the points rise with the cards' order (a plain block: 6 to 9, 10,
// ace; the trumps from jack up), the k-th cards of the two pair off so
// that, at each step of the points, as many pairs cross it as one side has
// more cards at or below it than the other. The trumps' 10 and ace lie
// below the jacks, so the trumps pair that way only when both positions
// keep as many of their 6 to ace; otherwise they pair card by card.
std::array<int, 2> pointsApart(Mask from, Mask to) {
    std::array<int, 2> apart{};
    // The cards at or below a step of the points: `run` of them from `base`.
    auto crossing = [&](int base, unsigned run, int step) {
        auto cards = [&](Mask mask) {
            const unsigned bits = static_cast<unsigned>(mask >> base) & run;
            return kSixCount[bits & 0x3F] + kSixCount[bits >> 6];
        };
        const int difference = cards(to) - cards(from);
        apart[difference < 0] += step * (difference < 0 ? -difference : difference);
    };
    auto plainRun = [&](int base) {   // 6 to 9 (no points), 10, ace
        crossing(base, 0xF, kLayoutPoints[base + 4]);
        crossing(base, 0x1F, kLayoutPoints[base + 5] - kLayoutPoints[base + 4]);
    };
    for (int block = 0; block < kTrumpBlock; ++block)
        if (((from ^ to) & blockMask(block)) != 0) plainRun(6 * block);
    const Mask trumps = blockMask(kTrumpBlock);
    if (((from ^ to) & trumps) == 0) return {kUnitsPerPoint * apart[0], kUnitsPerPoint * apart[1]};
    constexpr int kJacks = kFirstTrumpBit + 6, kQueens = kJacks + 4, kKings = kQueens + 4;
    if (kSixCount[from >> kFirstTrumpBit & 0x3F] == kSixCount[to >> kFirstTrumpBit & 0x3F]) {
        plainRun(kFirstTrumpBit);
        crossing(kJacks, 0xF, kLayoutPoints[kQueens] - kLayoutPoints[kJacks]);
        crossing(kJacks, 0xFF, kLayoutPoints[kKings] - kLayoutPoints[kQueens]);
    } else {
        for (Mask x = from & trumps, y = to & trumps; x != 0; x &= x - 1, y &= y - 1) {
            const int difference = kLayoutPoints[std::countr_zero(y)] - kLayoutPoints[std::countr_zero(x)];
            apart[difference > 0] += difference < 0 ? -difference : difference;
        }
    }
    return {kUnitsPerPoint * apart[0], kUnitsPerPoint * apart[1]};
}

// A slot: the canonical cards in play (36 bits), then the lower and the
// upper bound (units fit in 11 bits) and the card that answered (6 bits).
constexpr int kBoundBits = 11;
constexpr int kLowerShift = 36;
constexpr int kUpperShift = kLowerShift + kBoundBits;
constexpr int kBestShift = kUpperShift + kBoundBits;
constexpr std::uint64_t kCardBits = (std::uint64_t{1} << kLowerShift) - 1;
constexpr int kBoundMask = (1 << kBoundBits) - 1;
constexpr int kNoBest = 63;
static_assert(kBestShift + 6 == 64, "a slot is one word");
static_assert(kUnitsPerPoint * maskPoints((Mask{1} << kDeckSize) - 1) + kHandSize < kBoundMask,
              "every value fits below the upper bound of an empty slot");

int lowerOf(std::uint64_t slot) { return static_cast<int>(slot >> kLowerShift) & kBoundMask; }
int upperOf(std::uint64_t slot) { return static_cast<int>(slot >> kUpperShift) & kBoundMask; }
int bestOf(std::uint64_t slot) {
    const int best = static_cast<int>(slot >> kBestShift);
    return best == kNoBest ? -1 : best;
}

std::uint64_t makeSlot(Mask cards, int lower, int upper, int best) {
    return cards | std::uint64_t(lower) << kLowerShift | std::uint64_t(upper) << kUpperShift |
           std::uint64_t(best < 0 ? kNoBest : best) << kBestShift;
}

// What a search answered, kept in a slot's bounds: a value of at least the
// target raises the lower bound, one below it lowers the upper bound.
std::uint64_t tightened(std::uint64_t slot, int value, int target, int best) {
    int lower = lowerOf(slot), upper = upperOf(slot);
    if (value >= target) lower = std::max(lower, value);
    else upper = std::min(upper, value);
    return makeSlot(slot & kCardBits, lower, upper, best >= 0 ? best : bestOf(slot));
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

// The bucket of `pair` that holds the outline, or null.
template <typename B>
B* TranspositionTable::matching(B* pair, std::uint64_t owners, std::uint64_t outline) {
    for (int i = 0; i < 2; ++i)
        if (pair[i].owners == owners && pair[i].outline == outline) return &pair[i];
    return nullptr;
}

TranspositionTable::Found TranspositionTable::probe(const PositionKey& key, Mask alive, int units, int target) const {
    Found found{{0, units}, -1};
    const Bucket* bucket = matching(&buckets_[pairIndex(key)], key.owners, outlineTag(key));
    if (bucket == nullptr) return found;
    const Mask cards = canonicalCards(alive);
    for (const Slot slot : bucket->slots) {
        if (slot == 0) break;
        const int lower = lowerOf(slot), upper = upperOf(slot);
        std::array<int, 2> apart{};   // {fall, rise}: none for the position itself
        if ((slot & kCardBits) == cards) found.best = bestOf(slot);
        else if (lower < target && upper >= target) continue;   // widened, they cannot answer
        else apart = pointsApart(slot & kCardBits, cards);
        found.bounds.lower = std::max(found.bounds.lower, lower - apart[0]);
        found.bounds.upper = std::min(found.bounds.upper, upper + apart[1]);
    }
    return found;
}

// A new outline takes the bucket of its pair that is stale, or else the one
// with fewer cards (tricks) left, whose searches were cheaper to repeat. In
// a bucket the newest position comes first and the oldest falls out: the
// searches nearby ask about it and its like.
void TranspositionTable::store(const PositionKey& key, Mask alive, int value, int target, int best) {
    Bucket* pair = &buckets_[pairIndex(key)];
    const std::uint64_t outline = outlineTag(key);
    Bucket* bucket = matching(pair, key.owners, outline);
    if (bucket == nullptr) {
        auto worth = [&](const Bucket& b) {
            return b.outline >> kGenerationShift == generation_ ? std::popcount(b.slots[0] & kCardBits) : -1;
        };
        bucket = worth(pair[0]) <= worth(pair[1]) ? &pair[0] : &pair[1];
        *bucket = Bucket{key.owners, outline, {}};
    }
    const Mask cards = canonicalCards(alive);
    Slot* slots = bucket->slots;
    int at = 0;
    while (at < kSlots && (slots[at] & kCardBits) != cards) ++at;
    if (at == kSlots) {   // a new position: the others move down, the last (oldest or empty) falls out
        std::copy_backward(slots, slots + kSlots - 1, slots + kSlots);
        slots[0] = makeSlot(cards, 0, kBoundMask, -1);
        at = 0;
    }
    slots[at] = tightened(slots[at], value, target, best);
}

}  // namespace lerva::solver
