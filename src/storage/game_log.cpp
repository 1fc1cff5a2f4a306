/*
 * Converts match commands to and from their stored integer form and replays a stored game. Faces
 * are coded by die number, plus 10 on the fallen die. apply maps a Command back onto the matching
 * Match call, refusing face and option codes it does not know. replay seats the match from the
 * stored setup, applies the commands in order and stops at the first refusal.
 */
#include "src/storage/game_log.hpp"

#include "src/configs/constants.hpp"

namespace veltrix {

namespace {

constexpr int FALLEN_CODE = 10;

}  // namespace

int face_code(const Face& face) {
  const int number = die_number(face);
  // An active face with die number 3 gives 3; a fallen one gives 13.
  return std::holds_alternative<FallenFace>(face) ? FALLEN_CODE + number : number;
}

std::optional<Face> face_from_code(int code) {
  // Only 1 to 6 and 11 to 16 name a face; 0, 7 to 10 and anything else give nothing.
  if (code >= 1 && code <= 6) return Face{active_face_vals.at(code)};
  if (code >= FALLEN_CODE + 1 && code <= FALLEN_CODE + 6) return Face{fallen_face_vals.at(code - FALLEN_CODE)};
  return std::nullopt;
}

std::optional<Option> option_from_code(int code) {
  // A restart is never kept: it begins another game.
  if (code < static_cast<int>(Option::DMG_6) || code > static_cast<int>(Option::CURSE_VP)) return std::nullopt;
  return static_cast<Option>(code);
}

Command roll_command(const Match& match) {
  // Without a payload the arg is 0, which face_from_code refuses when the command is replayed.
  return Command{CommandKind::ROLL, match.payload() ? face_code(match.payload()->face_value) : 0};
}

Command command_of(const Move& move) {
  switch (move.kind) {
    case Move::Kind::roll: return Command{CommandKind::ROLL};
    case Move::Kind::finish_roll: return Command{CommandKind::FINISH};
    case Move::Kind::pick_target: return Command{CommandKind::PICK, move.seat};
    case Move::Kind::choose: return Command{CommandKind::CHOOSE, static_cast<int>(move.option)};
  }
  // Reached only for a kind outside the four enumerators.
  return Command{CommandKind::FINISH};
}

Outcome apply(Match& match, const Command& command) {
  switch (command.kind) {
    case CommandKind::ROLL:
      if (const auto face = face_from_code(command.arg)) return match.roll(*face);
      return Outcome{.refused = "No such face."};
    case CommandKind::FINISH: return match.finish_roll();
    case CommandKind::PICK: return match.pick_target(command.arg);
    case CommandKind::CHOOSE:
      if (const auto option = option_from_code(command.arg)) return match.choose(*option);
      return Outcome{.refused = "No such option."};
  }
  // Reached only for a kind outside the four enumerators.
  return Outcome{.refused = "No such command."};
}

MatchSetup seated_setup(const Match& match) {
  MatchSetup setup;
  for (int seat = 0; seat < match.seats(); ++seat) {
    setup.player_names.push_back(match.player(seat)->name);
    setup.seat_names.push_back(match.seat_name(seat));
  }
  setup.max_rounds = match.max_rounds();
  setup.seated = true;
  return setup;
}

Replay replay(Match& match, const StoredGame& game) {
  Replay result;
  // A full seating registry ends the process, so a game for more seats than
  // this run allows is refused before it is seated.
  const auto seats = static_cast<int>(game.setup.player_names.size());
  // A TOTAL_PLAYERS below 1 refuses every game.
  if (TOTAL_PLAYERS < 1 || seats > TOTAL_PLAYERS) {
    result.error = "game " + std::to_string(game.id) + " has " + std::to_string(seats) +
                   " seats and TOTAL_PLAYERS is " + std::to_string(TOTAL_PLAYERS);
    return result;
  }
  // On success, outcomes holds the start and then one entry per command.
  result.outcomes.push_back(match.start(game.setup));
  for (std::size_t i = 0; i < game.commands.size(); ++i) {
    Outcome out = apply(match, game.commands[i]);
    if (!out.accepted()) {
      // Commands are counted from 1 in the message.
      result.error = "command " + std::to_string(i + 1) + " of game " + std::to_string(game.id) +
                     " is refused: " + *out.refused;
      return result;
    }
    result.outcomes.push_back(std::move(out));
  }
  return result;
}

}  // namespace veltrix
