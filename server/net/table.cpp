/*
 * Runs one table through waiting for players, playing, finishing and closing, kept in state_, with
 * each seat holding a name and possibly a seated participant, the identity of one who left and a
 * participant coming back to it. People arrive through seatPlayer and seatReturning and go through
 * onLeave; seatPlayer, fillWithBots and the fill timer armed by open start the game once no seat
 * is free, and finishGame or close end it. Timer handlers hold a shared pointer to the table, so a
 * shared_ptr must own it before open or finishGame runs. The game record file is opened at the
 * start, appended by writeRecord and released by closeRecord.
 */
#include "table.h"

#include <chrono>
#include <ctime>

#include "log.h"

namespace lerva {

Table::Table(TableServices services, std::uint64_t number, std::uint64_t seed,
             std::function<void(Table&)> onClosed)
    : services_(services), config_(services.config), number_(number), seed_(seed),
      onClosed_(std::move(onClosed)), game_(GameOptions{.seed = seed}),
      fillTimer_(services.loop), turnTimer_(services.loop), botTimer_(services.loop),
      endTimer_(services.loop), record_(number, seed) {
    // The bots' generator starts from the table seed combined with a fixed constant, and each seat
    // forks its own stream in seat order, so the same seed gives every seat the same bot
    // randomness on each run; no seat is taken yet, each only gets its bot.
    Rng rng(seed ^ 0x5eedb075ULL);
    for (int seat = 0; seat < kSeats; ++seat)
        seats_[seat].bot = std::make_shared<SeatBot>(makeBot(config_.botLevel, rng.fork(), config_.botThinkLimit));
}

void Table::open() {
    // Without fillAfter no timer is armed, so only seatPlayer can start the game.
    if (!config_.fillAfter) return;
    fillTimer_.expires_after(*config_.fillAfter);
    fillTimer_.async_wait([self = shared_from_this()](error_code error) {
        // A cancelled wait, from startGame or close, reports an error and does nothing; the state
        // check also skips a table that has stopped waiting by the time the handler runs.
        if (!error && self->state_ == State::Waiting) self->fillWithBots();
    });
}

bool Table::waitingForPlayers() const {
    if (state_ != State::Waiting) return false;
    for (const Seat& seat : seats_)
        if (!seat.taken) return true;
    return false;
}

bool Table::awaits(const PlayerIdentity& comer) const { return seatLeftFor(comer) >= 0; }

int Table::seatLeftFor(const PlayerIdentity& comer) const {
    if (state_ != State::Playing) return -1;
    for (int seat = 0; seat < kSeats; ++seat) {
        const Seat& s = seats_[seat];
        // A seat is offered back only while it has no player, no one already coming back to it,
        // and a recorded leaver that mayTakeBack matches to the comer; the first such seat in seat
        // order wins.
        if (!s.player && !s.returning && s.leftBy && mayTakeBack(*s.leftBy, comer)) return seat;
    }
    return -1;
}

int Table::seatOf(const Participant* player) const {
    for (int seat = 0; seat < kSeats; ++seat)
        if (seats_[seat].player.get() == player) return seat;
    return -1;
}

int Table::humansSeated() const {
    int humans = 0;
    // Bot seats never hold a player pointer, so only people are counted.
    for (const Seat& seat : seats_) humans += seat.player != nullptr;
    return humans;
}

bool Table::everyoneGone() const {
    // A seat with someone coming back counts as occupied, so the table does not wait for a return
    // that is already under way.
    for (const Seat& seat : seats_)
        if (seat.player || seat.returning) return false;
    return true;
}

std::array<bool, kSeats> Table::computerSeats() const {
    std::array<bool, kSeats> computer{};
    // A seat whose person left counts as a computer seat even while someone is coming back to it.
    for (int seat = 0; seat < kSeats; ++seat) computer[seat] = !seats_[seat].player;
    return computer;
}

SeatNames Table::names() const {
    SeatNames names;
    for (int seat = 0; seat < kSeats; ++seat) names[seat] = seats_[seat].name;
    return names;
}

void Table::seatPlayer(std::shared_ptr<Participant> player) {
    // Read before seating, so the per-table bots join only with the first person and never again
    // as others arrive.
    const bool first = humansSeated() == 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        if (seats_[seat].taken) continue;
        seats_[seat].taken = true;
        seats_[seat].name = player->name();
        seats_[seat].player = std::move(player);
        logInfo("table ", number_, ": ", seats_[seat].name, " sits in seat ", seat);
        break;
    }
    // Each bot takes the lowest seat still free; with two bots and the first person in seat 0, the
    // bots take seats 1 and 2 and seat 3 is left for a person.
    if (first)
        for (int bots = 0; bots < config_.botsPerTable; ++bots)
            for (int seat = 0; seat < kSeats; ++seat)
                if (!seats_[seat].taken) { seatBot(seat); break; }
    // Once no seat is free, for example one person plus three bots, the game starts at once.
    if (!waitingForPlayers()) startGame();
}

void Table::seatBot(int seat) {
    // A bot seat gets a name but no player pointer; the bot made for that seat in the constructor
    // plays it.
    seats_[seat].taken = true;
    seats_[seat].name = computerPlayerName(seat);
}

void Table::fillWithBots() {
    // With no person seated the timer does nothing, so bots alone never start a game.
    if (humansSeated() == 0) return;
    for (int seat = 0; seat < kSeats; ++seat)
        if (!seats_[seat].taken) seatBot(seat);
    logInfo("table ", number_, ": free seats filled with computer players");
    startGame();
}

void Table::seatReturning(std::shared_ptr<Participant> player) {
    const int seat = seatLeftFor(player->identity());
    // A comer with no seat to take back, for example because someone else is already returning to
    // it, is ignored.
    if (seat < 0) return;
    logInfo("table ", number_, ": ", seats_[seat].name, " is back; sits down at the next deal");
    // The comer is held apart from the seat's player pointer, so seatOf still finds no one there;
    // a paused table resumes.
    seats_[seat].returning = std::move(player);
    if (paused_) resume();
}

void Table::startGame() {
    state_ = State::Playing;
    // Cancelled so that a pending fill timer cannot seat bots once the game is under way; its
    // handler gets the error.
    fillTimer_.cancel();
    logInfo("table ", number_, ": game starts (", names()[0], ", ", names()[1], ", ", names()[2],
            ", ", names()[3], ")");
    openRecord();
    startNextDeal();
}

void Table::finishGame() {
    state_ = State::Finished;
    closeRecord();
    const auto& totals = game_.totals();
    logInfo("table ", number_, ": game over ", totals[0], ":", totals[1], " after ",
            game_.dealsStarted(), " deals");
    // The clients close the connection themselves after the last result;
    // whoever stays is let go after a while.
    endTimer_.expires_after(config_.gameOverLinger);
    // The handler keeps the table alive, and a wait cancelled by close does nothing.
    endTimer_.async_wait([self = shared_from_this()](error_code error) {
        if (!error) self->close();
    });
    // With no person seated nobody needs the linger, so the table closes now; close cancels the
    // end timer just armed.
    if (humansSeated() == 0) close();
}

void Table::onLeave(Participant* player) {
    const int seat = seatOf(player);
    // A participant who is not seated may be one coming back; dropping it leaves that seat to its
    // bot and open to be claimed again.
    if (seat < 0) {
        for (Seat& s : seats_)
            if (s.returning.get() == player) s.returning.reset();
        return;
    }
    Seat& left = seats_[seat];
    logInfo("table ", number_, ": ", left.name, " left seat ", seat);
    // The identity is taken before the pointer is reset, which may release the participant.
    PlayerIdentity who = left.player->identity();
    left.player.reset();
    switch (state_) {
    case State::Waiting:
        // Before the game starts the seat is simply freed again, and a table left with no person
        // closes.
        left.taken = false;
        left.name.clear();
        if (humansSeated() == 0) close();
        break;
    case State::Playing:
        // A bot plays on in the seat; its owner may come back to it.
        lastAddress_ = who.address;
        left.leftBy = std::move(who);
        left.refusals = 0;
        if (recording()) record_.onComputerTakesOver(seat);
        // With every person gone the table waits for a return; otherwise, if it is the leaver's
        // turn and no bot was asked this turn, a bot is asked now so play does not stall.
        if (everyoneGone()) waitForReturn(lastAddress_);
        else if (game_.toAct() == seat && botTurn_ != turn_) askBot(seat);
        break;
    case State::Finished:
        if (humansSeated() == 0) close();
        break;
    case State::Closed:
        break;
    }
}

void Table::close() {
    // A second call does nothing, so timers and leaving players may both end up here.
    if (state_ == State::Closed) return;
    // A game cut short is marked abandoned and written out before the state changes, so its record
    // ends with how it stopped.
    if (state_ == State::Playing) {
        record_.onAbandoned(game_);
        writeRecord();
    }
    state_ = State::Closed;
    closeRecord();
    returnSlot_.reset();
    for (auto* timer : {&fillTimer_, &turnTimer_, &botTimer_, &endTimer_}) timer->cancel();
    for (Seat& seat : seats_) {
        // Both seated and returning participants are closed and released, so the table holds none
        // of them afterwards.
        if (seat.player) seat.player->close();
        if (seat.returning) seat.returning->close();
        seat.player.reset();
        seat.returning.reset();
    }
    logInfo("table ", number_, ": closed");
    // The owner's callback runs last, once every timer and connection is shut.
    if (onClosed_) onClosed_(*this);
}

void Table::openRecord() {
    if (!recording()) return;
    const std::tm local = localTime(std::time(nullptr));
    char stamp[32];
    // The file name joins the local start time, to the second, with the table number.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string problem;
    recordFile_ = RecordFile::create(config_.logDir, "game-" + std::string(stamp) + "-t" + std::to_string(number_),
                                     problem);
    // If no file can be made the game goes on without a record, and writeRecord then drops its
    // lines.
    if (!recordFile_) logError("table ", number_, ": no game record: ", problem);
}

void Table::writeRecord() {
    const auto lines = record_.takeLines();
    // Lines are taken out of the record even with no file, so they do not pile up.
    if (lines.empty() || !recordFile_) return;
    if (!recordFile_->append(lines)) {
        logError("table ", number_, ": cannot write the game record ", recordFile_->path().string());
        // After one failed write the file is let go, and later lines are dropped rather than
        // retried.
        recordFile_.reset();
    }
}

void Table::closeRecord() {
    // Lines still held by the record are written before the file is released.
    writeRecord();
    recordFile_.reset();
}

}  // namespace lerva
