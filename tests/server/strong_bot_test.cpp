#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "bot.h"
#include "bot_deals.h"
#include "contract_estimate.h"
#include "play_inference.h"
#include "rules.h"
#include "shared_work.h"
#include "simulate.h"
#include "strong_bot.h"
#include "world_sampler.h"

namespace lerva::test {
namespace {

// Positions of real games at every stage of the play, with the hands the
// game really dealt, so that voids, played cards and contracts come from the
// engine and not from the sampler's own reading of them.
struct Seen {
    PlayerView view;
    std::array<CardSet, kSeats> truth;
};

std::vector<Seen> positionsOfRealGames(int deals) {
    std::vector<Seen> seen;
    Rng rng(31);
    std::array<std::unique_ptr<Bot>, kSeats> bots;
    for (int seat = 0; seat < kSeats; ++seat) bots[seat] = makeBot(seat % 2 ? BotLevel::Random : BotLevel::Heuristic, rng.fork());
    playBotDeals(rng, deals, {bots[0].get(), bots[1].get(), bots[2].get(), bots[3].get()},
                 [&](const Game& game, int, const PlayerView& view) {
                     if (game.phase() != Phase::Playing) return;
                     Seen s{view, {}};
                     for (int other = 0; other < kSeats; ++other) s.truth[other] = game.hand(other);
                     seen.push_back(s);
                 });
    return seen;
}

// The voids and the declarer's trumps, read from the tricks independently.
bool agreesWithTheTable(const PlayerView& view, const std::array<CardSet, kSeats>& hands) {
    CardSet dealt[kSeats];
    for (int seat = 0; seat < kSeats; ++seat) dealt[seat] = hands[seat];
    auto check = [&](int leader, const std::array<CardCode, kSeats>& cards, int count) {
        for (int i = 0; i < count; ++i) dealt[(leader + i) % kSeats].add(cards[i]);
        for (int i = 1; i < count; ++i) {
            const int seat = (leader + i) % kSeats;
            const int led = ledSuitOf(cards[0], view.trump);
            const CardSet kind = led == view.trump ? trumpCards(view.trump) : plainSuit(led);
            if (!(kind.contains(cards[i])) && !(hands[seat] & kind).empty()) return false;
        }
        return true;
    };
    for (int t = 0; t < view.tricksDone; ++t)
        if (!check(view.tricks[t].leader, view.tricks[t].cards, kSeats)) return false;
    if (!check(view.leader, view.trick, view.trickSize)) return false;
    CardSet all;
    for (int seat = 0; seat < kSeats; ++seat) {
        if (dealt[seat].size() != kHandSize) return false;
        all = all | dealt[seat];
    }
    if (all.size() != kDeckSize || hands[view.seat] != view.hand) return false;
    const bool namedSuit = view.trump != kDiamonds && view.contract > 0 && view.contract < 10;
    return !namedSuit || (dealt[view.declarer] & trumpCards(view.trump)).size() >= view.contract;
}

TEST(WorldSampler, EveryWorldAgreesWithWhatTheSeatSaw) {
    Rng rng(8);
    int worlds = 0;
    for (const Seen& s : positionsOfRealGames(60)) {
        const WorldSampler sampler(s.view);
        ASSERT_TRUE(sampler.consistent(s.truth)) << "the real deal must count as possible";
        for (int n = 0; n < 8; ++n, ++worlds) {
            const std::optional<World> world = sampler.sample(rng);
            ASSERT_TRUE(world) << "a real position always has a world";
            ASSERT_TRUE(agreesWithTheTable(s.view, world->hands)) << "trick " << s.view.tricksDone;
            ASSERT_GT(world->weight, 0);
        }
    }
    EXPECT_GT(worlds, 10000);
}

TEST(WorldSampler, DealsTheTrumpsAHighBidPromises) {
    // Seat 1 named hearts at a high bid before the first lead: a free draw
    // almost never gives it that many trumps, every world must.
    const CardSet hand = CardSet::of(std::array<CardCode, kHandSize>{
        makeCard(kSix, kHearts), makeCard(kJack, kClubs), makeCard(kSix, kSpades), makeCard(kSeven, kSpades),
        makeCard(kAce, kSpades), makeCard(kSix, kClubs), makeCard(kTen, kClubs), makeCard(kSix, kDiamonds),
        makeCard(kAce, kDiamonds)});
    Rng rng(4);
    for (int contract : {6, 7, 8, 9}) {
        PlayerView view;
        view.seat = 0;
        view.trump = kHearts;
        view.declarer = 1;
        view.contract = contract;
        view.standingBids = {-1, contract, -1, -1};
        view.leader = 2;
        view.hand = hand;
        const WorldSampler sampler(view);
        for (int n = 0; n < 200; ++n) {
            const std::optional<World> world = sampler.sample(rng);
            ASSERT_TRUE(world) << "bid " << contract;
            ASSERT_TRUE(agreesWithTheTable(view, world->hands)) << "bid " << contract;
            ASSERT_GT(world->weight, 0);
        }
    }
}

TEST(WorldSampler, NeverDealsAnImpossibleWorld) {
    // Seat 1 has shown it holds no trump and no club, spade or heart, yet
    // the only cards left for it are those: no world exists.
    PlayerView view;
    view.seat = 0;
    view.trump = kDiamonds;
    view.declarer = 0;
    view.contract = 1;
    for (int s = 0; s < kSeats; ++s) view.standingBids[s] = s == 0 ? 1 : -1;
    const std::vector<std::array<CardCode, kSeats>> tricks = {
        {makeCard(kSix, kDiamonds), makeCard(kSix, kClubs), makeCard(kSeven, kDiamonds), makeCard(kEight, kDiamonds)},
        {makeCard(kSix, kSpades), makeCard(kSeven, kClubs), makeCard(kSeven, kSpades), makeCard(kEight, kSpades)},
        {makeCard(kSix, kHearts), makeCard(kEight, kClubs), makeCard(kSeven, kHearts), makeCard(kEight, kHearts)},
        {makeCard(kNine, kClubs), makeCard(kNine, kDiamonds), makeCard(kTen, kClubs), makeCard(kAce, kClubs)},
    };
    CardSet hand = CardSet::of(std::array<CardCode, 5>{makeCard(kNine, kSpades), makeCard(kNine, kHearts),
                                                       makeCard(kTen, kSpades), makeCard(kTen, kHearts),
                                                       makeCard(kAce, kSpades)});
    for (const auto& cards : tricks) {
        view.tricks[view.tricksDone++] = {0, cards, 0};
        view.played = view.played | CardSet::of(cards);
    }
    view.leader = 0;
    view.hand = hand;
    const WorldSampler sampler(view);
    Rng rng(1);
    EXPECT_FALSE(sampler.sample(rng)) << "seat 1 is void in every kind of card";
}

TEST(PlayInference, TheRealHandsExplainEveryPlayOfHeuristicPlayers) {
    // Four heuristic players: had the hands been the real ones, the model
    // makes every card they made, so the real world keeps the full weight at
    // every card of the play; sampled worlds mostly do not.
    Rng rng(12);
    std::array<std::unique_ptr<Bot>, kSeats> bots;
    for (int seat = 0; seat < kSeats; ++seat) bots[seat] = makeBot(BotLevel::Heuristic, seat);
    const PlayInference halves{.unlikePlay = 0.5, .partnerUnlikePlay = 0.5};
    int positions = 0, unlikeWorlds = 0;
    playBotDeals(rng, 20, {bots[0].get(), bots[1].get(), bots[2].get(), bots[3].get()},
                 [&](const Game& game, int, const PlayerView& view) {
                     if (game.phase() != Phase::Playing) return;
                     std::array<CardSet, kSeats> truth;
                     for (int seat = 0; seat < kSeats; ++seat) truth[seat] = game.hand(seat);
                     ASSERT_EQ(playLikelihood(view, truth, halves), 1.0) << "trick " << view.tricksDone;
                     const WorldSampler sampler(view);
                     const std::optional<World> world = sampler.sample(rng);
                     ASSERT_TRUE(world);
                     unlikeWorlds += playLikelihood(view, world->hands, halves) < 1.0;
                     ++positions;
                     // Once cards were played, the worlds kept stand for every draw between them.
                     if (view.tricksDone == 0 && view.trickSize == 0) return;
                     double draws = 0;
                     for (const World& kept : drawWorlds(sampler, view, 10, {0.5, 3}, rng)) draws += kept.weight;
                     ASSERT_NEAR(draws, 10, 1e-9) << "trick " << view.tricksDone;
                 });
    EXPECT_GT(unlikeWorlds, positions / 2);
}

TEST(SharedWork, RunsEveryJobOnceAndWaitsForAllBeforeReturning) {
    struct Case {
        std::size_t jobs;
        int throwing;   // the job that throws, or -1
    };
    for (const Case c : {Case{1, -1}, Case{6, -1}, Case{6, 2}}) {
        std::vector<std::atomic<int>> runs(c.jobs);
        std::atomic<std::size_t> finished{0};
        auto job = [&](std::size_t i) {
            ++runs[i];
            if (static_cast<int>(i) == c.throwing) throw std::runtime_error("job failed");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));   // so that helpers take some
            ++finished;
        };
        if (c.throwing >= 0) EXPECT_THROW(runSharing(c.jobs, job), std::runtime_error);
        else runSharing(c.jobs, job);
        for (std::size_t i = 0; i < c.jobs; ++i) EXPECT_EQ(runs[i], 1) << "job " << i << " of " << c.jobs;
        EXPECT_EQ(finished, c.jobs - (c.throwing >= 0 ? 1 : 0)) << "returned before every job was done";
    }
}

TEST(StrongBot, SearchesFromTheOpeningLead) {
    // As people meet it: the default tuning, an opening lead of a real deal,
    // the dearest decision of all (nine cards, nine tricks). The budget must
    // still solve a few worlds there, not hand the card to the heuristic.
    // A think limit shorter than one world's search cuts it short, and
    // the card is still legal.
    for (const Seen& s : positionsOfRealGames(4)) {
        if (s.view.tricksDone > 0 || s.view.trickSize > 0 || s.view.legalCards.size() < 2) continue;
        auto worldsFor = [&](StrongTuning tuning) {
            StrongBot bot(7, tuning);
            const std::uint64_t before = strongBotWorldsSolved();
            EXPECT_TRUE(s.view.legalCards.contains(bot.chooseCard(s.view)));
            return strongBotWorldsSolved() - before;
        };
        const std::uint64_t unlimited = worldsFor({});
        EXPECT_GE(unlimited, 5u);
        EXPECT_LT(worldsFor({.thinkLimit = std::chrono::milliseconds(1)}), unlimited);
        return;
    }
    FAIL() << "no opening lead among the deals";
}

TEST(StrongBot, NeverMakesAMoveTheEngineRefuses) {
    // Few worlds and sampled deals keep the test quick; the search runs from
    // the fifth trick on, and for seat 2 from the first with a budget that
    // cuts most early searches short.
    Rng rng(23);
    std::array<std::unique_ptr<Bot>, kSeats> bots;
    const StrongTuning quick{.worlds = 3, .searchFromTricksLeft = 5, .biddingDeals = 2, .biddingSolvedTricks = 4};
    const StrongTuning cutShort{
        .worlds = 3, .searchFromTricksLeft = 9, .nodeBudget = 3000, .biddingDeals = 2, .biddingSolvedTricks = 9};
    for (int seat = 0; seat < kSeats; ++seat)
        bots[seat] = seat % 2 ? makeBot(BotLevel::Random, rng.fork())
                              : std::make_unique<StrongBot>(rng.fork(), seat == 0 ? quick : cutShort);
    int searched = 0;
    const std::string refused = playBotDeals(
        rng, 2000, {bots[0].get(), bots[1].get(), bots[2].get(), bots[3].get()},
        [&](const Game& game, int seat, const PlayerView&) {
            searched += seat % 2 == 0 && game.phase() == Phase::Playing && game.tricksDone() >= 4;
        });
    EXPECT_EQ(refused, "");
    EXPECT_GT(searched, 10000);
}

// With the whole deal solved open, a contract's value for one sampled deal
// must say "won" exactly when the declarers' best play takes 61 card points
// in that deal; and a solver cut short must value no deal at all.
TEST(ContractEstimate, SolvedDealsScoreWhatTheSolverFinds) {
    solver::Solver solver;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Game game({.seed = seed, .firstDealer = static_cast<int>(seed % kSeats)});
        Events events;
        game.startDeal(events);
        const PlayerView view = game.viewFor(game.toAct());
        Rng rng(seed), again(seed);
        const ContractValues values = estimateContracts(view, {.deals = 1, .solvedTricks = 9, .solver = &solver}, rng);
        ASSERT_EQ(values.deals, 1);
        const std::optional<World> world = WorldSampler(view).sample(again);
        ASSERT_TRUE(world);
        for (int suit = kDiamonds; suit <= kClubs; ++suit) {
            solver.setPosition({world->hands, suit, game.forehand(), 0, {}});
            const bool won = solver.teamPoints(view.team()) >= kDeclarersNeed;
            EXPECT_EQ(values.bySuit[suit] > 0, won) << "seed " << seed << " suit " << suit;
        }
        solver.setNodeLimit(solver.nodes() + 50);
        EXPECT_EQ(estimateContracts(view, {.deals = 4, .solvedTricks = 9, .solver = &solver}, rng).deals, 0);
        solver.setNodeLimit(0);
    }
}

// Heuristic against heuristic in duplicate is a draw deal by deal (the same
// players in both seatings), so it reaches none of the oracle's edge; the
// oracle, which sees the hands it is dealt, must be well ahead of them.
TEST(OracleBot, SeesEnoughToBeatTheHeuristicPlayers) {
    SimOptions options;
    options.deals = 8;
    options.duplicate = true;
    options.seed = 3;
    const SimResult result = simulate(options);
    EXPECT_EQ(result.meanDifference, 0);
    ASSERT_TRUE(result.oracle);
    EXPECT_GT(result.oracle->difference.mean, 0.5);
    ASSERT_TRUE(result.oracle->share);
    EXPECT_EQ(result.oracle->share->mean, 0);
}

TEST(StrongBot, DealScoreFollowsTheScoringRules) {
    struct Case { int declarerPoints, declarerTricks; bool bidTen; int forDeclarers, forDefenders; };
    const Case cases[] = {
        {61, 4, false, 1, 0}, {60, 4, false, 0, 2}, {90, 8, false, 2, 0}, {120, 9, false, 3, 0},
        {120, 8, false, 2, 0}, {30, 2, false, 0, 4}, {0, 1, false, 0, 4}, {0, 0, false, 0, 6},
        {61, 4, true, 2, 0}, {0, 0, true, 0, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dealScoreFor(1, 1, c.declarerPoints, c.declarerTricks, c.bidTen), c.forDeclarers);
        EXPECT_EQ(dealScoreFor(0, 1, c.declarerPoints, c.declarerTricks, c.bidTen), c.forDefenders);
    }
}

}  // namespace
}  // namespace lerva::test
