#include "solver.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "last_trick.h"
#include "move_order.h"
#include "quick_tricks.h"

namespace lerva::solver {

namespace {

constexpr std::array<CardLayout, 5> kLayouts = {CardLayout(kDiamonds), CardLayout(kDiamonds),
                                                CardLayout(kHearts), CardLayout(kSpades),
                                                CardLayout(kClubs)};

}  // namespace

Solver::Solver(SolverOptions options) : options_(options), shuffle_(options.shuffleSeed) {}

void Solver::setPosition(const Position& position) {
    const int trump = isValidSuit(position.trump) ? position.trump : kDiamonds;
    if (!options_.keepTable || trump != trump_) table_.forget();
    stopped_ = false;
    trump_ = trump;
    layout_ = kLayouts[trump_];
    PlayState& s = state_;
    s.alive = 0;
    int cards = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        s.hands[seat] = layout_.toMask(position.hands[seat]);
        s.alive |= s.hands[seat];
        cards += position.hands[seat].size();
    }
    s.leader = position.leader;
    s.trickSize = position.trickSize;
    for (int i = 0; i < s.trickSize; ++i) {
        s.trick[i] = layout_.bitOf(position.trick[i]);
        s.alive |= bitMask(s.trick[i]);
    }
    s.tricksLeft = (cards + s.trickSize) / kSeats;
    s.remainingUnits = kUnitsPerPoint * maskPoints(s.alive) + s.tricksLeft;
}

namespace {

// Two cards of one block with the same points play alike once no card
// still in play lies between them. Such cards lie in runs of at most four
// bits: the 6 to 9 of each block, the jacks, the queens and the kings.
// These are where the runs start.
constexpr std::array<int, 7> kAlikeRuns = {0, 6, 12, 18, 24, 28, 32};

// kAlikeBelow[alive][held], for one such run: the held cards whose next
// card up still in play is held too.
constexpr std::array<std::array<std::uint8_t, 16>, 16> kAlikeBelow = [] {
    std::array<std::array<std::uint8_t, 16>, 16> table{};
    for (int alive = 0; alive < 16; ++alive)
        for (int held = alive; held != 0; held = (held - 1) & alive) {
            int below = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if (!(held >> bit & 1)) continue;
                int next = bit + 1;
                while (next < 4 && !(alive >> next & 1)) ++next;
                if (next < 4 && (held >> next & 1)) below |= 1 << bit;
            }
            table[alive][held] = static_cast<std::uint8_t>(below);
        }
    return table;
}();

}  // namespace

// Drops every card of `legal` that plays like the next one up: one of them
// is enough. Legal cards of one block are all legal or none, and alike
// cards lie in one block, so the legal cards alone tell which are alike.
Mask Solver::distinctMoves(Mask legal) const {
    Mask alike = 0;
#pragma GCC unroll 7
    for (int start : kAlikeRuns) {
        const unsigned held = legal >> start & 0xF;
        if ((held & (held - 1)) != 0) alike |= Mask{kAlikeBelow[state_.alive >> start & 0xF][held]} << start;
    }
    return legal & ~alike;
}

CardSet Solver::legalCards() const { return layout_.toCards(state_.legalMask(state_.toMove())); }

CardSet Solver::distinctLegalCards() const {
    const int seat = state_.toMove();
    return layout_.toCards(distinctMoves(state_.legalMask(seat)));
}

// The top of the card's run of alike cards, the one distinctMoves keeps:
// the lowest kept card of the hand from the card up (no card in play lies
// between a dropped card and the next one of its run).
CardCode Solver::representative(CardCode card) const {
    const int seat = state_.toMove();
    const Mask kept = distinctMoves(state_.hands[seat]) & ~(bitMask(layout_.bitOf(card)) - 1);
    return layout_.cardOf(std::countr_zero(kept));
}

// The distinct legal moves of `seat`, ranked best first (or in an order
// drawn at random, when the options ask for it).
RankedMoves Solver::rankedMoves(int seat, int remembered) {
    Mask moves = state_.legalMask(seat);
    if ((moves & (moves - 1)) != 0) moves = distinctMoves(moves);
    if ((moves & (moves - 1)) == 0) {   // one way to play: nothing to rank
        RankedMoves one;
        one.keys[one.count++] = RankedMoves::key(0, std::countr_zero(moves));
        return one;
    }
    RankedMoves ranked = rankMoves(state_, seat, moves, remembered);
    if (options_.shuffleSeed != 0)
        for (int i = 0; i < ranked.count; ++i) {
            const int score = static_cast<int>(shuffle_.below(1u << 20));
            ranked.keys[i] = RankedMoves::key(score, RankedMoves::bitOf(ranked.keys[i]));
        }
    return ranked;
}

namespace {
// Nodes between two readings of the clock under a deadline: a fraction of a
// millisecond of search, and a reading costs less than one node.
constexpr std::uint64_t kNodesPerClockReading = 4096;
}  // namespace

void Solver::armNodeLimit() {
    nodeLimit_ = deadline_ == Clock::time_point::max()
                     ? nodeBudgetEnd_
                     : std::min(nodeBudgetEnd_, nodes_ + kNodesPerClockReading);
}

// Called when the node count passes nodeLimit_: true when the budget is
// spent or the deadline passed, else the next reading of the clock is set.
bool Solver::outOfBudget() {
    if (nodes_ > nodeBudgetEnd_ || Clock::now() >= deadline_) return true;
    armNodeLimit();
    return false;
}

// Is team 0's share of the value units still in play at least `target`?
// The answer is a bound on that share: a value v >= target means the share
// is at least v, a value below target means it is at most v. A bound tighter
// than the question asked lets the table answer later questions too.
int Solver::search(int target) {
    if (++nodes_ > nodeLimit_ && outOfBudget()) {
        stopped_ = true;
        return 0;
    }
    const PlayState& s = state_;
    if (target <= 0) return 0;
    if (target > s.remainingUnits) return s.remainingUnits;

    bool stored = false;
    PositionKey key;
    int remembered = -1;
    int floor = 0;                     // what team 0 is sure of
    int ceiling = s.remainingUnits;    // what it can take at most
    // Narrows both by what is known; true when that answers the question,
    // and the answer is then the bound on the side the question fell.
    auto narrowed = [&](Bounds known) {
        floor = std::max(floor, known.lower);
        ceiling = std::min(ceiling, known.upper);
        return floor >= target || ceiling < target;
    };
    auto answer = [&] { return floor >= target ? floor : ceiling; };
    if (s.trickSize == 0) {
        if (s.tricksLeft == 1) return lastTrickUnits(s);
        // The cards still held and the leader fix the position: every card
        // belongs to the hand it was dealt to. Its place in the table is
        // read in while the sure tricks are counted.
        key = positionKey(s);
        table_.prefetch(key);
        const std::array<int, 2> sure = sureUnits(s);
        if (narrowed({sure[0], s.remainingUnits - sure[1]})) return answer();
        stored = true;
        const TranspositionTable::Found found = table_.probe(key, s.alive, s.remainingUnits, target);
        remembered = found.best;
        if (narrowed(found.bounds)) return answer();
    }

    const int seat = s.toMove();
    RankedMoves moves = rankedMoves(seat, remembered);
    const bool maximising = teamOfSeat(seat) == 0;
    // Without a cut, the bound is the best of the children's bounds on the
    // side of the question they answered.
    int value = maximising ? -1 : std::numeric_limits<std::int16_t>::max();
    int best = -1;
    for (int i = 0; i < moves.count; ++i) {
        const int move = moves.take(i);
        const int child = playAndSearch(seat, move, target);
        if (stopped_) return 0;
        if ((child >= target) == maximising) {
            value = child;
            best = move;
            break;
        }
        value = maximising ? std::max(value, child) : std::min(value, child);
    }
    value = std::clamp(value, floor, ceiling);
    if (stored) table_.store(key, s.alive, value, target, best);
    return value;
}

int Solver::playAndSearch(int seat, int bit, int target) {
    PlayState& s = state_;
    s.hands[seat] ^= bitMask(bit);
    s.trick[s.trickSize++] = bit;
    int result;
    if (s.trickSize < kSeats) {
        result = search(target);
    } else {
        const int winner = s.seatAt(s.winningPlace(kSeats));
        const Mask cards = bitMask(s.trick[0]) | bitMask(s.trick[1]) | bitMask(s.trick[2]) | bitMask(s.trick[3]);
        const int units = kUnitsPerPoint * maskPoints(cards) + 1;
        const int oldLeader = s.leader;
        const std::array<int, kSeats> finished = s.trick;   // the next trick writes over it
        s.alive &= ~cards;
        s.remainingUnits -= units;
        --s.tricksLeft;
        s.leader = winner;
        s.trickSize = 0;
        result = teamOfSeat(winner) == 0 ? units + search(target - units) : search(target);
        s.trickSize = kSeats;
        s.trick = finished;
        s.leader = oldLeader;
        ++s.tricksLeft;
        s.remainingUnits += units;
        s.alive |= cards;
    }
    --s.trickSize;
    s.hands[seat] ^= bitMask(bit);
    return result;
}

// A bound on team 0's units for the question "at least target?", now or
// after the player to move plays `bit`.
int Solver::team0Bound(int target, int bit) {
    return bit < 0 ? search(target) : playAndSearch(state_.toMove(), bit, target);
}

// Team 1 reaches T exactly when team 0 does not reach (all that is left) - T + 1.
bool Solver::team0Reaches(int team, int target, int bit) {
    if (team == 0) return team0Bound(target, bit) >= target;
    const int team0Target = state_.remainingUnits - target + 1;
    return team0Bound(team0Target, bit) < team0Target;
}

bool Solver::teamReaches(int team, int target) { return team0Reaches(team, target, -1); }

bool Solver::teamReachesAfter(CardCode card, int team, int target) {
    return team0Reaches(team, target, layout_.bitOf(card));
}

// Narrows team 0's units between what it is known to reach and what it is
// known to miss, asking at the middle of what is left open; every answer's
// bound can close more than half. Card points are the units over ten: the
// tricks counted in them never add up to a point.
int Solver::teamPoints(int team) {
    int low = 0;                          // team 0 reaches at least this
    int high = state_.remainingUnits;     // and at most this
    while (low / kUnitsPerPoint < high / kUnitsPerPoint && !stopped_) {
        // Does team 0 reach the next whole point above the middle?
        const int midPoint = (low / kUnitsPerPoint + high / kUnitsPerPoint + 1) / 2;
        const int target = kUnitsPerPoint * midPoint;
        const int bound = search(target);
        if (bound >= target) low = bound;
        else high = bound;
    }
    const int team0Points = low / kUnitsPerPoint;
    return team == 0 ? team0Points : remainingPoints() - team0Points;
}

Solver::Result Solver::solve() {
    const int team = teamOfSeat(state_.toMove());
    Result result;
    result.points = teamPoints(team);
    for (CardCode card : legalCards())
        if (teamReachesAfter(card, team, kUnitsPerPoint * result.points)) result.bestMoves.add(card);
    return result;
}

}  // namespace lerva::solver
