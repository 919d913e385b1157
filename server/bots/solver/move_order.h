// Best-first move ordering. A good first move makes most searches one
// line: a bound search stops at the first move that answers its question.
#pragma once

#include <array>
#include <utility>

#include "play_state.h"

namespace lerva::solver {

// The moves of a position with their order keys (a score, and the lower
// card first among equals), handed out best first. Most searches stop at
// the first move, so the others are ranked only when they are asked for.
struct RankedMoves {
    std::array<int, kHandSize> keys{};
    int count = 0;

    static constexpr int key(int score, int bit) { return score * 64 + (63 - bit); }
    static constexpr int bitOf(int key) { return 63 - (key & 63); }
    // The i-th best move; moves 0 to i - 1 must have been taken before.
    int take(int i) {
        int best = i;
        for (int j = i + 1; j < count; ++j)
            if (keys[j] > keys[best]) best = j;
        std::swap(keys[i], keys[best]);
        return bitOf(keys[i]);
    }
};

// Ranks `moves` of `seat` (the player to move); `remembered` (a card the
// table kept for this position, or -1) comes first of all.
RankedMoves rankMoves(const PlayState& state, int seat, Mask moves, int remembered);

}  // namespace lerva::solver
