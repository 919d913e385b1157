// The outline of a position at a trick start: who holds each card still in
// play, in the order of its block, how many cards each block has left, and
// who leads. Positions of one outline differ only in the points of their
// cards (and in which cardless low cards, 6 to 9, are gone, which does not
// change the play); the table finds a position by its outline and tells it
// apart from the others of its outline by the cards in play.
#pragma once

#include <cstdint>

#include "play_state.h"

namespace lerva::solver {

struct PositionKey {
    std::uint64_t owners = 0;    // owner of each card in play, in layout order, 2 bits each
    std::uint64_t outline = 0;   // cards in play per block, the leader, and the owners' bits past 64
};

PositionKey positionKey(const PlayState& state);

// The one hash of the table: two words of a key mixed into one.
constexpr std::uint64_t mixHash(std::uint64_t a, std::uint64_t b) {
    return (a ^ b * 0xC2B2AE3D27D4EB4FULL) * 0x9E3779B97F4A7C15ULL;
}

}  // namespace lerva::solver
