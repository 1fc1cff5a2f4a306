/*
 * Plays a game one user action at a time as a turn state machine. start() builds fresh history,
 * action and ranking services and seats the players. Each turn then moves from IDLE through roll
 * and finish_roll, possibly into target picking or an option choice, and ends in next_turn.
 * next_turn wraps the seats into rounds and decides when the game is over. payload_ carries the
 * rolled face and any picked seat between calls, and every call returns an Outcome holding feed
 * lines, floating amounts and a banner, or else a refusal.
 */
#include "src/match/Match.hpp"

#include <algorithm>

#include "src/configs/rule_amounts.hpp"
#include "src/match/round_end.hpp"
#include "src/utils/exceptions.hpp"

namespace veltrix {

namespace {

// ('-', 6, "") gives "-6"; ('+', 1, " VP") gives "+1 VP".
std::string signed_amount(char sign, int value, const char* unit) { return sign + std::to_string(value) + unit; }

}  // namespace

// digits_ is held by reference, so the source must outlive the Match.
Match::Match(MatchSetup setup, DieDigits& digits) : setup_(std::move(setup)), digits_(digits) {}

// Rule exceptions become refusals that carry their message; any other exception passes through.
template <class Step>
Outcome Match::command(Step step) {
  Outcome out;
  try {
    step(out);
  } catch (const InvalidPlayerActionValidator& error) {
    // The rules test before they change anything, and every step applies the
    // face before it moves the match on, so nothing has changed.
    return Outcome{.refused = error.what()};
  } catch (const GameStateValidator& error) {
    return Outcome{.refused = error.what()};
  }
  return out;
}

Outcome Match::start(MatchSetup setup) {
  setup_ = std::move(setup);
  return start();
}

Outcome Match::start() {
  // Each start replaces the services, dropping the previous game's history and ranks.
  history_service_ = std::make_unique<HistoryService>();
  action_service_ = std::make_unique<Action_service>(*history_service_);
  ranking_service_ = std::make_unique<IngameRankService>();

  Player::clear_arrangement();
  if (setup_.seated) {
    // The shuffle installs a new list, so this handle keeps the joining order,
    // which is the seat order here; the shuffle reads throwaway digits.
    const std::shared_ptr<PlayerList> joined = Player::player_arrangement;
    SeededDigits unused(0);
    // The throwaway source leaves digits_ unread, so its next reading goes to the first roll.
    for (const std::string& name : setup_.player_names) Player::create(name, unused);
    Player::player_arrangement = std::make_shared<PlayerList>(*joined);
  } else {
    for (const std::string& name : setup_.player_names) Player::create(name, digits_);
  }
  IngameRankService::initiate_ranks();
  // Seats index this copy; later changes to the registry's list do not move them.
  players_ = *Player::player_arrangement;

  // round_ starts at 1 because next_turn raises it when the last seat finishes.
  round_ = 1;
  turn_ = 0;
  state_ = TurnState::IDLE;
  prompt_ = "WELCOME";
  sub_prompt_ = "Click the Dice to Start";
  payload_.reset();

  Outcome out;
  out.new_game = true;
  out.feed.push_back({"System Ready. Game Initialized.", Tone::SUCCESS});
  if (!players_.empty()) out.turn_began = 0;
  return out;
}

// at() throws for a seat outside the seating.
const PlayerRef& Match::player(int seat) const { return players_.at(static_cast<std::size_t>(seat)); }

// A shown name from the setup wins, and seats beyond that list fall back to the player's own name:
// with two shown names, seat 3 uses the player's name.
const std::string& Match::seat_name(int seat) const {
  const auto index = static_cast<std::size_t>(seat);
  if (index < setup_.seat_names.size()) return setup_.seat_names[index];
  return player(seat)->name;
}

// Both roll overloads share this test, so a forced face meets the same checks as a rolled one.
std::optional<std::string> Match::roll_refusal() const {
  if (players_.empty()) return "Nobody is seated.";
  if (state_ != TurnState::IDLE) return "The die can only be rolled at the start of a turn.";
  return std::nullopt;
}

Outcome Match::roll() {
  if (auto refusal = roll_refusal()) return Outcome{.refused = std::move(refusal)};
  return roll(actor()->roll_dice(digits_));
}

// Only fixes the face and the prompts; nothing is applied until finish_roll.
Outcome Match::roll(const Face& face) {
  if (auto refusal = roll_refusal()) return Outcome{.refused = std::move(refusal)};
  // A face of the other die could not be applied, and the turn would never end.
  if (std::holds_alternative<ActiveFace>(face) != actor()->is_alive()) {
    return Outcome{.refused = "That face is not on this player's die."};
  }
  const FaceRow row = face_row(face, actor()->is_alive());
  state_ = TurnState::ROLLING;
  prompt_ = row.label;
  sub_prompt_ = row.subtitle;
  payload_ = TurnPayload{row.kind, row.val, row.tone, face, std::nullopt};
  return Outcome{.rolled = die_number(face)};
}

// Self damage, healing and empty faces are applied at once and end the turn. Faces that need a
// seat or an option leave the match waiting for pick_target or choose.
Outcome Match::finish_roll() {
  if (state_ != TurnState::ROLLING) return Outcome{.refused = "No roll is in progress."};
  return command([this](Outcome& out) {
    const std::string& name = seat_name(turn_);
    out.banner = Banner{prompt_, payload_->tone};
    out.feed.push_back({name + " rolled " + std::to_string(die_number(payload_->face_value)), payload_->tone});

    switch (payload_->type) {
      case ActionKind::self_dmg:
        apply();
        out.floats.push_back({turn_, signed_amount('-', payload_->val, ""), Tone::DANGER});
        // The death check follows apply, so it sees the HP left after the backfire.
        if (!actor()->is_alive()) out.feed.push_back({name + " DIED!", Tone::DANGER});
        next_turn(out);
        break;
      case ActionKind::heal:
        apply();
        out.floats.push_back({turn_, signed_amount('+', payload_->val, ""), Tone::SUCCESS});
        next_turn(out);
        break;
      case ActionKind::target_dmg:
        enter_target_state(out, TurnState::TARGET, "Select Target for " + std::to_string(payload_->val) + " DMG");
        break;
      case ActionKind::steal:
        enter_target_state(out, TurnState::TARGET, "Select Target to Steal VP");
        break;
      case ActionKind::choice:
        // No eligibility test here: the damage option tests for targets only once it is chosen,
        // and the VP option needs none.
        state_ = TurnState::CHOICE;
        break;
      case ActionKind::buff:
        enter_target_state(out, TurnState::TARGET_FALLEN, "Select Alive Player to Bless");
        break;
      case ActionKind::curse:
        enter_target_state(out, TurnState::TARGET_FALLEN, "Select Alive Player to Curse");
        break;
      case ActionKind::none:
        apply();
        next_turn(out);
        break;
    }
  });
}

bool Match::eligible_target(int seat) const {
  // An actor never aims at itself: a ghost's targets are alive, so this holds
  // for both dice.
  return seat >= 0 && seat < seats() && seat != turn_ && player(seat)->is_alive();
}

bool Match::picking_target() const { return state_ == TurnState::TARGET || state_ == TurnState::TARGET_FALLEN; }

// Also true while a bless or curse option is pending after the pick, whereas may_pick accepts
// seats only during picking.
bool Match::is_target(int seat) const {
  const bool aiming = picking_target() || state_ == TurnState::BUFF_CHOICE || state_ == TurnState::CURSE_CHOICE;
  return aiming && eligible_target(seat);
}

bool Match::may_pick(int seat) const { return picking_target() && eligible_target(seat); }

// The false result of an empty steal is ignored, because the callers check VP themselves. A
// refusal throws out to command.
void Match::apply(const std::optional<int>& target, const std::optional<std::string>& choice) {
  const PlayerRef target_player = target ? player(*target) : nullptr;
  action_service_->execute_action(actor(), payload_->face_value, target_player, choice);
}

void Match::enter_target_state(Outcome& out, TurnState target_state, std::string prompt_text) {
  state_ = target_state;
  sub_prompt_ = std::move(prompt_text);
  for (int seat = 0; seat < seats(); ++seat) {
    // The first eligible seat leaves the match waiting. For example, with the actor at seat 0 of 3
    // and seats 1 and 2 dead, no seat passes, so the turn ends.
    if (eligible_target(seat)) return;
  }
  // Nobody can be picked: say so and end the turn rather than wait for ever.
  // A ghost's face is spent without a target (the rules record it without
  // effect); an alive actor's face changes nothing.
  out.feed.push_back({seat_name(turn_) + " has no one to target!", Tone::DIM});
  if (!actor()->is_alive()) apply();
  next_turn(out);
}

Outcome Match::pick_target(int seat) {
  if (!picking_target()) return Outcome{.refused = "No target is being picked."};
  if (!eligible_target(seat)) return Outcome{.refused = "That seat cannot be targeted."};
  return command([this, seat](Outcome& out) {
    const PlayerRef& target = player(seat);
    const std::string& target_name = seat_name(seat);
    // The damage option from CHOICE uses POWER_MOVE_DAMAGE and names damage_hp; plain attacks use
    // the rolled payload value.
    switch (payload_->type) {
      case ActionKind::target_dmg:
      case ActionKind::choice:
        if (payload_->type == ActionKind::choice) {
          apply(seat, "damage_hp");
          out.floats.push_back({seat, signed_amount('-', POWER_MOVE_DAMAGE, ""), Tone::DANGER});
        } else {
          apply(seat);
          out.floats.push_back({seat, signed_amount('-', payload_->val, ""), Tone::DANGER});
        }
        if (!target->is_alive()) out.feed.push_back({target_name + " ELIMINATED", Tone::DANGER});
        next_turn(out);
        break;
      case ActionKind::steal:
        if (target->vp() >= PICKPOCKET_VP) {
          apply(seat);
          out.floats.push_back({seat, signed_amount('-', PICKPOCKET_VP, "VP"), Tone::DANGER});
          out.floats.push_back({turn_, signed_amount('+', PICKPOCKET_VP, "VP"), Tone::GOLD});
        } else {
          // Still applied so that the rules log the failed steal; only the message differs.
          apply(seat);
          out.feed.push_back({target_name + " has no VP to steal!", Tone::DIM});
        }
        next_turn(out);
        break;
      case ActionKind::buff:
        // Bless and curse keep the seat in payload_ and wait for choose to pick the effect.
        payload_->target_seat = seat;
        state_ = TurnState::BUFF_CHOICE;
        break;
      case ActionKind::curse:
        payload_->target_seat = seat;
        state_ = TurnState::CURSE_CHOICE;
        break;
      default:
        break;
    }
  });
}

std::vector<Option> Match::offered_options() const {
  switch (state_) {
    case TurnState::CHOICE: return {Option::DMG_6, Option::VP_3};
    case TurnState::BUFF_CHOICE: return {Option::BUFF_HP, Option::BUFF_VP};
    case TurnState::CURSE_CHOICE: return {Option::CURSE_HP, Option::CURSE_VP};
    case TurnState::GAME_OVER: return {Option::RESTART};
    default: return {};
  }
}

Outcome Match::choose(Option option) {
  const std::vector<Option> offered = offered_options();
  if (std::find(offered.begin(), offered.end(), option) == offered.end()) {
    return Outcome{.refused = "That option is not offered now."};
  }
  // Restart is handled outside command and does not use the payload.
  if (option == Option::RESTART) return restart();
  return command([this, option](Outcome& out) {
    const std::optional<int> target = payload_->target_seat;
    switch (option) {
      case Option::VP_3:
        apply(std::nullopt, "gain_vp");
        out.floats.push_back({turn_, signed_amount('+', POWER_MOVE_VP, " VP"), Tone::GOLD});
        next_turn(out);
        break;
      case Option::DMG_6:
        // Turns the payload into the choice kind, so pick_target later applies damage_hp with the
        // option's amount.
        payload_->type = ActionKind::choice;
        payload_->val = POWER_MOVE_DAMAGE;
        enter_target_state(out, TurnState::TARGET, "Select Target for " + std::to_string(POWER_MOVE_DAMAGE) + " DMG");
        break;
      case Option::BUFF_HP:
        apply(target, "heal_hp");
        out.floats.push_back({*target, signed_amount('+', BLESS_HEAL, " HP"), Tone::SUCCESS});
        next_turn(out);
        break;
      case Option::BUFF_VP:
        apply(target, "gain_vp");
        out.floats.push_back({*target, signed_amount('+', BLESS_VP, " VP"), Tone::GOLD});
        next_turn(out);
        break;
      case Option::CURSE_HP:
        apply(target, "damage_hp");
        out.floats.push_back({*target, signed_amount('-', CURSE_DAMAGE, " HP"), Tone::DANGER});
        next_turn(out);
        break;
      case Option::CURSE_VP:
        // Unlike the steal in pick_target, an empty curse calls no rule, so no event is recorded.
        if (player(*target)->vp() >= CURSE_VP) {
          apply(target, "steal_vp");
          out.floats.push_back({*target, signed_amount('-', CURSE_VP, " VP"), Tone::DANGER});
        } else {
          out.feed.push_back({seat_name(*target) + " has no VP!", Tone::DIM});
        }
        next_turn(out);
        break;
      case Option::RESTART:
        break;
    }
  });
}

// With five seats, for example, turn_ reaches 5 after seat 4, so round_ rises and turn_ returns to
// 0. The feed announces the new round before end_round returns the survivor count that
// game_is_over weighs.
void Match::next_turn(Outcome& out) {
  turn_ += 1;
  if (turn_ >= seats()) {
    round_ += 1;
    turn_ = 0;
    out.feed.push_back({"--- ROUND " + std::to_string(round_) + " START ---", Tone::DIM});
    const int survivors = end_round(players_);
    if (game_is_over(survivors, round_, max_rounds())) {
      game_over(out);
      return;
    }
    // The standings are refreshed here only when play continues; game_over refreshes them itself.
    IngameRankService::check_rank();
  }
  state_ = TurnState::IDLE;
  prompt_ = seat_name(turn_) + "'S TURN";
  // Dead players keep their turns; only the prompt differs.
  sub_prompt_ = actor()->is_alive() ? "Click Dice to Roll" : "Ghost Turn - Click Dice";
  out.turn_began = turn_;
}

void Match::game_over(Outcome& out) {
  state_ = TurnState::GAME_OVER;
  prompt_ = "GAME OVER";
  sub_prompt_ = "See Standings";
  IngameRankService::check_rank();
  out.feed.push_back({"--- FINAL STANDINGS ---", Tone::GOLD});
  // Positions count every record, so a record whose name matches no seat still uses up a number.
  int position = 1;
  for (const RankRecord& record : IngameRankService::get_ranks_list()) {
    const auto seated =
        std::find_if(players_.begin(), players_.end(), [&](const PlayerRef& p) { return p->name == record.player_name; });
    if (seated != players_.end()) {
      // Players saw each seat under its shown name, so the standings use it too.
      const int seat = static_cast<int>(seated - players_.begin());
      out.feed.push_back({"#" + std::to_string(position) + " " + seat_name(seat) + ": " +
                              std::to_string(record.vp_count) + "VP (" + ((*seated)->is_alive() ? "ALIVE" : "DEAD") +
                              ")",
                          Tone::MAIN});
    }
    ++position;
  }
}

std::vector<RankRecord> Match::standings() const { return IngameRankService::get_ranks_list(); }

}  // namespace veltrix
