/*
 * Runs a turn from click to outcome. handle_input sends toolkit presses to restart_game or
 * handle_choice, a dice click in IDLE to roll_dice, and token clicks in a target state to
 * handle_target. start_roll fills `payload` from the rolled face, and update calls finish_roll
 * once the die's animation ends while ROLLING. finish_roll either applies the face at once and
 * calls next_turn, or moves `state` to a target or choice state that handle_target and
 * handle_choice complete. Every one of these paths reads `payload`, and next_turn advances the
 * seat, closes rounds and may end the game.
 */
#include <fmt/format.h>

#include <algorithm>

#include "src/configs/constants.hpp"
#include "src/models/Player.hpp"
#include "ui/game/Game.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

bool inside(const SDL_Rect& r, int x, int y) {
  const SDL_Point p{x, y};
  return SDL_PointInRect(&p, &r) == SDL_TRUE;
}

// TARGET_FALLEN is the target state for a ghost's faces, and acceptable_target treats it
// differently from TARGET.
bool is_target_state(TurnState s) { return s == TurnState::TARGET || s == TurnState::TARGET_FALLEN; }

}  // namespace

void Game::handle_input(const SDL_Event& event, int mx, int my) {
  if (event.type == UIManager::press_event_type()) {
    // A press of a button that is no longer shown (destroyed earlier in the
    // same batch of events) is ignored.
    const auto pressed = std::find_if(buttons.begin(), buttons.end(),
                                      [&](const PushButton* b) { return b->id == event.user.code; });
    if (pressed == buttons.end()) return;
    // Copied by value: both branches clear the buttons, so a reference into the pressed button
    // could outlive it.
    const std::string action = (*pressed)->action;
    if (action == "restart") {
      restart_game();
    } else {
      handle_choice(action);
    }
    return;
  }
  if (event.type != SDL_MOUSEBUTTONDOWN) return;
  // A die click counts only in IDLE, so clicks during the animation or while a choice is open do
  // not roll again.
  if (state == TurnState::IDLE && dice && inside(dice->rect, mx, my)) {
    roll_dice();
    return;
  }
  if (!is_target_state(state)) return;
  for (auto& token : player_visuals) {
    // handle_target may leave the target state, through next_turn or a buff or curse choice, so
    // this stops a second overlapping token under the same click from being picked as well.
    if (!is_target_state(state)) break;
    if (inside(token->rect, mx, my)) handle_target(*token);
  }
}

void Game::update(int mx, int my) {
  if (dice) {
    // dice->update reports a finished animation. finish_roll moves state out of ROLLING in every
    // case, so it runs once per roll.
    const bool finished = dice->update(inside(dice->rect, mx, my));
    if (state == TurnState::ROLLING && finished) finish_roll();
  }
  for (auto& token : player_visuals) token->update(inside(token->rect, mx, my));
}

void Game::roll_dice() { start_roll(active_visual().player->roll_dice()); }

// The row depends on whether the actor lives, so a ghost gets the fallen faces. target_visual
// starts null and is set only by a buff or curse pick.
void Game::start_roll(const Face& face) {
  state = TurnState::ROLLING;
  PlayerVisual& actor = active_visual();
  const int number = die_number(face);
  const FaceRow row = face_row(face, actor.alive());
  dice->roll(number);
  prompt = row.label;
  sub_prompt = row.subtitle;
  payload = TurnPayload{row.kind, row.val, row.colour, face, nullptr};
}

// Every effect goes through the action service with the actor's player and the rolled face, so
// payload must already be set.
void Game::apply(const PlayerRef& target, const std::optional<std::string>& choice) {
  action_service->execute_action(active_visual().player, payload->face_value, target, choice);
}

// Dead tokens are never targets. In TARGET the actor's own seat is excluded; TARGET_FALLEN lifts
// that rule, though a ghost's own token is dead and already fails the first test.
bool Game::acceptable_target(const PlayerVisual& token) const {
  if (!token.alive()) return false;
  return state == TurnState::TARGET_FALLEN || token.idx != turn;
}

// Returns whether any acceptable token exists. This is checked after `state` is set because
// acceptable_target reads it.
bool Game::enter_target_state(TurnState target_state, const std::string& prompt_text) {
  state = target_state;
  sub_prompt = prompt_text;
  if (std::any_of(player_visuals.begin(), player_visuals.end(),
                  [&](const auto& token) { return acceptable_target(*token); })) {
    return true;
  }
  // Nobody can be picked: say so and end the turn rather than wait for ever.
  // A ghost's face is spent without a target (the rules record it without
  // effect); an alive actor's face changes nothing.
  add_log(active_visual().display_name + " has no one to target!", C_TEXT_DIM);
  if (!active_visual().alive()) apply();
  next_turn();
  return false;
}

void Game::finish_roll() {
  PlayerVisual& actor = active_visual();
  move_display = MoveBanner{prompt, payload->color, 120};
  add_log(fmt::format("{} rolled {}", actor.display_name, dice->val), payload->color);

  // Example: a living actor rolling STRIKE gets target_dmg with val 4, so the prompt reads "Select
  // Target for 4 DMG" and the turn waits in TARGET.
  switch (payload->type) {
    case ActionKind::self_dmg:
      apply();
      add_particle(actor.pos, fmt::format("-{}", payload->val), C_DANGER);
      if (!actor.alive()) add_log(actor.display_name + " DIED!", C_DANGER);
      next_turn();
      break;
    case ActionKind::heal:
      apply();
      add_particle(actor.pos, fmt::format("+{}", payload->val), C_SUCCESS);
      next_turn();
      break;
    case ActionKind::target_dmg:
      enter_target_state(TurnState::TARGET, fmt::format("Select Target for {} DMG", payload->val));
      break;
    case ActionKind::steal:
      enter_target_state(TurnState::TARGET, "Select Target to Steal VP");
      break;
    case ActionKind::choice:
      // No target yet: the press of dmg_6 or vp_3 continues in handle_choice.
      state = TurnState::CHOICE;
      create_buttons({"DEAL 6 DMG", "GAIN 3 VP"}, {"dmg_6", "vp_3"});
      break;
    case ActionKind::buff:
      enter_target_state(TurnState::TARGET_FALLEN, "Select Alive Player to Bless");
      break;
    case ActionKind::curse:
      enter_target_state(TurnState::TARGET_FALLEN, "Select Alive Player to Curse");
      break;
    case ActionKind::none:
      apply();
      next_turn();
      break;
  }
}

void Game::handle_target(PlayerVisual& target_visual) {
  // Checked again here because the click handler tests only the state, not the token.
  if (!acceptable_target(target_visual)) return;
  PlayerVisual& actor = active_visual();
  const PlayerRef& target = target_visual.player;

  switch (payload->type) {
    case ActionKind::target_dmg:
    case ActionKind::choice:
      // type is choice only after handle_choice took dmg_6 and set val to 6, which is what the
      // fixed "-6" particle matches.
      if (payload->type == ActionKind::choice) {
        apply(target, "damage_hp");
        add_particle(target_visual.pos, "-6", C_DANGER);
      } else {
        apply(target);
        add_particle(target_visual.pos, fmt::format("-{}", payload->val), C_DANGER);
      }
      if (!target_visual.alive()) add_log(target_visual.display_name + " ELIMINATED", C_DANGER);
      next_turn();
      break;
    case ActionKind::steal:
      // Read before apply, which may change the VP. With none, the face is still applied but is
      // only logged.
      if (target_visual.vp() > 0) {
        apply(target);
        add_particle(target_visual.pos, "-1VP", C_DANGER);
        add_particle(actor.pos, "+1VP", C_GOLD);
      } else {
        apply(target);
        add_log(target_visual.display_name + " has no VP to steal!", C_TEXT_DIM);
      }
      next_turn();
      break;
    case ActionKind::buff:
      // The token pointer waits in the payload until handle_choice applies the chosen buff or
      // curse to it.
      payload->target_visual = &target_visual;
      state = TurnState::BUFF_CHOICE;
      create_buttons({"+2 HP", "+1 VP"}, {"buff_hp", "buff_vp"});
      break;
    case ActionKind::curse:
      payload->target_visual = &target_visual;
      state = TurnState::CURSE_CHOICE;
      create_buttons({"-2 HP", "-1 VP"}, {"curse_hp", "curse_vp"});
      break;
    default:
      break;
  }
}

void Game::handle_choice(const std::string& action_id) {
  // Buttons go first, so even a press that matches no branch below removes them. Each branch needs
  // both its id and the matching current state.
  clear_buttons();
  if (!payload) return;
  PlayerVisual& actor = active_visual();
  PlayerVisual* target = payload->target_visual;

  if (action_id == "vp_3" && state == TurnState::CHOICE) {
    apply(nullptr, "gain_vp");
    add_particle(actor.pos, "+3 VP", C_GOLD);
    next_turn();
  } else if (action_id == "dmg_6" && state == TurnState::CHOICE) {
    // Turning the payload into choice with val 6 makes handle_target apply "damage_hp" to the
    // picked token.
    payload->type = ActionKind::choice;
    payload->val = 6;
    enter_target_state(TurnState::TARGET, "Select Target for 6 DMG");
  } else if (target && state == TurnState::BUFF_CHOICE && (action_id == "buff_hp" || action_id == "buff_vp")) {
    const bool hp = action_id == "buff_hp";
    apply(target->player, hp ? "heal_hp" : "gain_vp");
    add_particle(target->pos, hp ? "+2 HP" : "+1 VP", hp ? C_SUCCESS : C_GOLD);
    next_turn();
  } else if (target && state == TurnState::CURSE_CHOICE && action_id == "curse_hp") {
    apply(target->player, "damage_hp");
    add_particle(target->pos, "-2 HP", C_DANGER);
    next_turn();
  } else if (target && state == TurnState::CURSE_CHOICE && action_id == "curse_vp") {
    // Without VP the curse is not applied at all; it is only logged.
    if (target->vp() > 0) {
      apply(target->player, "steal_vp");
      add_particle(target->pos, "-1 VP", C_DANGER);
    } else {
      add_log(target->display_name + " has no VP!", C_TEXT_DIM);
    }
    next_turn();
  }
}

// turn counts seats from 0 to TOTAL_PLAYERS - 1. Passing the last seat wraps it to 0 and closes a
// round. Dead seats keep their turns as ghosts.
void Game::next_turn() {
  turn += 1;
  if (turn >= TOTAL_PLAYERS) {
    round += 1;
    turn = 0;
    add_log(fmt::format("--- ROUND {} START ---", round), C_TEXT_DIM);
    // Each living token gains 1 VP and is counted. The game ends when at most one token lives or
    // the round counter passes MAX_ROUNDS.
    int survivors = 0;
    for (auto& token : player_visuals) {
      if (!token->alive()) continue;
      token->player->gain_vp(1);
      ++survivors;
    }
    // last_targetedby and last_targetedto are reset for every seated player once per round, alive
    // or not.
    for (const auto& player : *Player::player_arrangement) {
      player->last_targetedby.reset();
      player->last_targetedto.reset();
    }
    if (survivors <= 1 || round > MAX_ROUNDS) {
      // Returns before the IDLE reset below, so state stays GAME_OVER.
      game_over();
      return;
    }
    IngameRankService::check_rank();
  }
  state = TurnState::IDLE;
  dice->val = 6;
  PlayerVisual& active = active_visual();
  prompt = active.display_name + "'S TURN";
  sub_prompt = active.alive() ? "Click Dice to Roll" : "Ghost Turn - Click Dice";
  play_audio();
}

// Standings come from the rank service after a final check_rank. Each record is matched to a
// seated player by name and shown under its token's display name.
void Game::game_over() {
  state = TurnState::GAME_OVER;
  prompt = "GAME OVER";
  sub_prompt = "See Standings";
  create_buttons({"RESTART GAME"}, {"restart"});
  IngameRankService::check_rank();
  const std::vector<RankRecord> standings = IngameRankService::get_ranks_list();
  add_log("--- FINAL STANDINGS ---", C_GOLD);
  int position = 1;
  for (const RankRecord& record : standings) {
    const PlayerList& seated = *Player::player_arrangement;
    const auto player = std::find_if(seated.begin(), seated.end(),
                                     [&](const PlayerRef& p) { return p->name == record.player_name; });
    if (player != seated.end()) {
      // Players saw each seat under its token's name, so the standings use it too.
      const auto token = std::find_if(player_visuals.begin(), player_visuals.end(),
                                      [&](const auto& t) { return t->player == *player; });
      const std::string shown = token != player_visuals.end() ? (*token)->display_name : record.player_name;
      add_log(fmt::format("#{} {}: {}VP ({})", position, shown, record.vp_count,
                          (*player)->is_alive() ? "ALIVE" : "DEAD"),
              C_TEXT_MAIN);
    }
    // position advances even for a record with no seated player, so the numbers follow the ranks
    // list.
    ++position;
  }
}

// The static arrangement is emptied before construct builds the game again.
void Game::restart_game() {
  clear_buttons();
  Player::clear_arrangement();
  construct();
}

}  // namespace veltrix::ui
