#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/match/Match.hpp"
#include "src/match/computer_player.hpp"

namespace veltrix {

// One accepted match command as it is kept: enough to give the match the same
// command again. A roll keeps its face, so a replay never rolls anew.
enum class CommandKind { ROLL = 0, FINISH = 1, PICK = 2, CHOOSE = 3 };

struct Command {
  CommandKind kind;
  // ROLL: the face code (face_code); PICK: the seat; CHOOSE: the Option's
  // number; FINISH: 0.
  int arg = 0;
  bool operator==(const Command&) const = default;
};

// An alive player's face is its die number (1 to 6), a ghost's is 10 more.
int face_code(const Face& face);
std::optional<Face> face_from_code(int code);
std::optional<Option> option_from_code(int code);

// The command that the match just accepted as a roll: its rolled face.
Command roll_command(const Match& match);

// A computer's move as a command. A roll names no face here: the face is the
// match's to roll, and roll_command gives it once the roll is accepted.
Command command_of(const Move& move);

// Gives `match` the command; refused when it is not valid now.
Outcome apply(Match& match, const Command& command);

// How a stored game ended.
enum class GameEnd { PLAYING = 0, FINISHED = 1, ABANDONED = 2 };

// A game as it is kept: its seating and its commands.
struct StoredGame {
  std::int64_t id = 0;
  MatchSetup setup;  // seated, in seat order
  std::vector<Command> commands;
  GameEnd end = GameEnd::PLAYING;
};

// The set-up that seats a match exactly as `match` is seated.
MatchSetup seated_setup(const Match& match);

// Starts `match` with the game's seating and replays its commands. The
// outcomes, oldest first, are what a front-end shows to rebuild its feed.
// A command the match refuses means a damaged log: the error says which.
struct Replay {
  std::vector<Outcome> outcomes;
  std::optional<std::string> error;
};
Replay replay(Match& match, const StoredGame& game);

}  // namespace veltrix
