/*
 * Turns the server's command line into Options and gives the help text. Each option that takes a
 * value maps, in one table, to a handler that parses and checks the text and stores it in the
 * options or their ServerConfig, together with a phrase naming what it accepts. parseOptions walks
 * the arguments once, takes a value after an equals sign or from the next argument, and stops at
 * the first unknown option, missing value or refused value, leaving a message in `error`. Whole
 * numbers go through std::from_chars, which must consume all the text, and seconds go through a
 * double rounded to milliseconds.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

namespace lerva {

namespace {

template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
    // from_chars accepts no leading spaces and no plus sign, and parsing must reach the end, so
    // "12x" and " 12" fail; "-1" into an unsigned type and "70000" into an unsigned short fail
    // rather than wrap.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

template <typename Number>
bool parseWithin(std::string_view text, Number& value, Number low, Number high) {
    // Parsed into a local first, so a refused value leaves the field at its default.
    Number parsed{};
    if (!parseNumber(text, parsed) || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Seconds, fractions allowed, between `low` and `high`.
bool parseSeconds(std::string_view text, Millis& value, double low, double high) {
    double seconds = 0;
    // isfinite refuses "inf" and "nan", which from_chars reads as doubles; the bounds are checked
    // in seconds, before the conversion.
    if (!parseNumber(text, seconds) || !std::isfinite(seconds) || seconds < low || seconds > high)
        return false;
    // Rounded to the nearest millisecond: 1.5 gives 1500 ms and 0.0004 gives 0 ms.
    value = Millis(static_cast<long long>(std::llround(seconds * 1000)));
    return true;
}

// Seconds in a day, the upper bound for the long waits.
constexpr double kDay = 86'400;

}  // namespace

std::string usageText() {
    return R"(Usage: lerva-server [OPTIONS]

The Lerva game server: seats players four to a table, deals, runs the
auction, judges the tricks, scores, and fills empty seats with computer
players.

Network:
  --bind ADDR            address to listen on (default 0.0.0.0)
  --port N               TCP port (default 113; below 1024 needs root or
                         cap_net_bind_service)
  --max-connections N    connections at once (default: as many as the
                         open-file limit allows, which the server raises
                         to the system's hard limit at start)
  --max-per-address N    connections from one address, counting tables
                         that wait for a player of it who left (default 24;
                         0 = no cap)
  --silent-after S       when the server is full, a newcomer takes the slot
                         of a joined connection silent this long (default 120)
  --name-timeout S       seconds a new connection has to send its name and
                         "join" (1-3600, default 30)
  --write-deadline S     a closing connection's last blocks must be read
                         within S seconds (default 10)

Web table (off unless --web-port is given):
  --web-port N           serve the table's page at http://ADDR:N/ and its
                         players' WebSocket at /play; browser players sit at
                         the same tables as everyone else (0 picks a free port)
  --web-origin ORIGIN    also let pages of ORIGIN (e.g. https://cards.example)
                         open the WebSocket; the page's own origin always may
                         (repeatable)

Tables:
  --bots N               computer players seated at each new table at once
                         (0-3, default 0)
  --fill-after S         fill free seats with computer players after S seconds
  --bot-level L          computer players: strong (default), heuristic or
                         random; with --simulate also oracle, which sees
                         every hand (a yardstick, never seated at a table)
  --bot-delay MS         a computer player's move shows no sooner than this
                         (0-60000, default 700 ms), nor before the clients'
                         own pauses after a trick and after the trump are
                         over; 0 plays at full speed
  --bot-think MS         a strong computer player stops weighing more
                         deals for a card after MS (0-60000, default 250);
                         0: no limit, so that with --seed a game repeats
  --trick-pause MS       how long clients hold a full trick on the table
                         (0-60000, default 3000); the web page and the
                         computer players keep to it
  --trump-pause MS       how long clients wait after the trump is named
                         (0-60000, default 1500)
  --turn-timeout S       a computer player moves for a person after S seconds
                         (1-3600, default 60; 0 = never)
  --rejoin-wait S        a table whose players all left waits S seconds for
                         one to come back (default 60)
  --seed N               deal the same cards on every run (for tests)

Records:
  --log-dir DIR          write one JSON-lines record per game into DIR; with
                         --web-port, the games are reviewed at /review
  --log-level L          error, warn, info (default) or debug, to stderr

Simulation (no network):
  --simulate N           play N deals with computer players only and print
                         the results and deals per second
  --versus L             the second team's bot level (default: --bot-level)
  --duplicate            play every deal twice, with the teams' seats swapped;
                         unless a team is the oracle, also the same deals
                         with the oracle in the first team's place: how
                         much of the oracle's edge over the second team
                         the first team reaches
  --threads N            play (or analyse) the deals on N threads (default 1);
                         the results do not depend on it

Analysis (no network):
  --analyze FILE         print the exact analysis of every card of a game
                         record, one JSON line per deal; a record that is cut
                         or not a valid game is refused (exit status 1)

  --help                 this text
  --version              the version
)";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    ServerConfig& server = options.server;
    using Handler = std::function<bool(std::string_view)>;
    // Returns a handler bound by reference to one Millis field of `options`, which outlives every
    // handler because the map is local to this call.
    auto seconds = [](Millis& into, double low, double high) {
        return [&into, low, high](std::string_view v) { return parseSeconds(v, into, low, high); };
    };
    auto millis = [](Millis& into) {   // 0 to a minute, in whole milliseconds
        return [&into](std::string_view v) {
            long ms = 0;
            // The comma expression stores the value only after the range check passes, so 60001
            // leaves the field as it was.
            return parseWithin(v, ms, 0L, 60'000L) && (into = Millis(ms), true);
        };
    };
    // Each option with what it accepts, for the message when a value is wrong.
    const std::map<std::string_view, std::pair<Handler, const char*>> withValue = {
        {"--bind", {[&](std::string_view v) { server.bindAddress = v; return !v.empty(); }, "an IP address"}},
        {"--port", {[&](std::string_view v) { return parseNumber(v, server.port); }, "0-65535"}},
        {"--max-connections",
         {[&](std::string_view v) { return parseWithin(v, server.maxConnections, 1, 1'000'000); }, "1-1000000"}},
        {"--max-per-address",
         {[&](std::string_view v) { return parseWithin(v, server.maxPerAddress, 0, 1'000'000); },
          "0-1000000, 0 = no cap"}},
        {"--silent-after", {seconds(server.silentAfter, 1, kDay), "1-86400 seconds"}},
        {"--name-timeout", {seconds(server.nameTimeout, 1, 3600), "1-3600 seconds"}},
        {"--write-deadline", {seconds(server.finalWriteDeadline, 1, 3600), "1-3600 seconds"}},
        {"--bots",
         {[&](std::string_view v) { return parseWithin(v, server.botsPerTable, 0, 3); }, "0-3"}},
        {"--fill-after",
         {[&](std::string_view v) { Millis m; return parseSeconds(v, m, 0, kDay) && (server.fillAfter = m, true); },
          "0-86400 seconds"}},
        {"--bot-level",
         {[&](std::string_view v) { auto l = parseBotLevel(v); return l && (server.botLevel = *l, true); },
          "strong, heuristic or random"}},
        {"--bot-delay", {millis(server.botDelay), "0-60000 ms"}},
        {"--bot-think", {millis(server.botThinkLimit), "0-60000 ms"}},
        {"--web-port", {[&](std::string_view v) { unsigned short p; return parseNumber(v, p) && (server.webPort = p, true); },
                        "0-65535"}},
        {"--web-origin",
         {[&](std::string_view v) {
              if (v.find("://") == v.npos || v.back() == '/') return false;
              server.webOrigins.emplace_back(v);
              return true;
          },
          "an origin such as https://example.org"}},
        {"--trick-pause", {millis(server.trickPause), "0-60000 ms"}},
        {"--trump-pause", {millis(server.trumpPause), "0-60000 ms"}},
        {"--turn-timeout",
         {[&](std::string_view v) {
              Millis m;
              // Only zero may be under a second: 0.5 rounds to 500 ms and is refused, while 0.0004
              // rounds to 0 and means never.
              if (!parseSeconds(v, m, 0, 3600) || (m.count() > 0 && m < Millis(1000))) return false;
              // Zero clears the optional, replacing the 60-second default with no timeout.
              server.turnTimeout = m.count() > 0 ? std::optional(m) : std::nullopt;
              return true;
          },
          "1-3600 seconds, 0 = never"}},
        {"--rejoin-wait", {seconds(server.abandonAfter, 0, kDay), "0-86400 seconds"}},
        {"--seed",
         {[&](std::string_view v) { std::uint64_t s; return parseNumber(v, s) && (server.seed = s, true); }, "a number"}},
        {"--log-dir", {[&](std::string_view v) { server.logDir = v; return !v.empty(); }, "a folder"}},
        {"--log-level",
         {[&](std::string_view v) { auto l = parseLogLevel(v); return l && (options.logLevel = *l, true); },
          "error, warn, info or debug"}},
        {"--simulate",
         {[&](std::string_view v) { long n; return parseNumber(v, n) && n > 0 && (options.simulate = n, true); },
          "a number of deals"}},
        {"--threads", {[&](std::string_view v) { return parseWithin(v, options.simThreads, 1, 64); }, "1-64"}},
        {"--analyze", {[&](std::string_view v) { options.analyze = std::string(v); return !v.empty(); }, "a game record (.jsonl)"}},
        {"--versus",
         {[&](std::string_view v) { auto l = parseBotLevel(v); return l && (options.versus = *l, true); },
          "strong, heuristic or random"}},
    };

    // Arguments are read left to right, and a later option overwrites an earlier one, except
    // --web-origin, which appends.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Flags are matched whole before any '=' is split off, so "--help=yes" is refused as the
        // unknown option "--help".
        if (arg == "--help" || arg == "-h") { options.help = true; continue; }
        if (arg == "--version") { options.version = true; continue; }
        if (arg == "--duplicate") { options.duplicate = true; continue; }
        std::string_view value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); eq != arg.npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const auto handler = withValue.find(arg);
        if (handler == withValue.end()) {
            error = "unknown option '" + std::string(arg) + "' (see --help)";
            return std::nullopt;
        }
        if (!inlineValue) {
            // An option at the very end with no value is refused rather than read past the end of
            // argv.
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as the value even when it starts with "--", so "--bind
            // --port" binds to the text "--port".
            value = argv[++i];
        }
        // A handler may write its field before refusing, as --bind and --log-dir do with empty
        // text, but parsing stops here and those options are never returned.
        if (!handler->second.first(value)) {
            error = "bad value '" + std::string(value) + "' for " + std::string(arg) + " (" +
                    handler->second.second + "; see --help)";
            return std::nullopt;
        }
    }
    // Checked after every argument is read, so --bot-level and --simulate may come in either
    // order; a level for which seatsAtTables is false is accepted only with --simulate.
    if (!options.simulate && !seatsAtTables(server.botLevel)) {
        error = "--bot-level " + std::string(botLevelName(server.botLevel)) +
                " sees every player's hand: it is for --simulate only, never at a table";
        return std::nullopt;
    }
    return options;
}

}  // namespace lerva
