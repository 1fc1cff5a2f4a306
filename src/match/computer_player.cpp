/*
 * Decides a computer seat's moves from the match's public queries alone: next() maps the turn
 * state to a roll, a settle, a target pick or an option choice, and play() hands that move back to
 * the match. Easy draws uniformly from the legal targets or options with the seeded generator.
 * Fair applies fixed rules on each seat's HP and VP. Ruthless copies the seats into plain Seat
 * values, plays each candidate on a fresh copy, and keeps the one whose prospect beats the
 * strongest rival's by most. Only play() changes the match.
 */
#include "src/match/computer_player.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "src/configs/rule_amounts.hpp"

namespace veltrix {

namespace {

// The one table behind both to_string and skill_from_string, so a name that prints always parses
// back to the same skill.
constexpr std::array<std::pair<Skill, std::string_view>, 3> SKILL_NAMES = {{
    {Skill::easy, "easy"},
    {Skill::fair, "fair"},
    {Skill::ruthless, "ruthless"},
}};

// What each seat holds, to try moves on without touching the match.
struct Seat {
  int hp = 0;
  int vp = 0;
  bool alive = false;
};

// Seat order is kept, so match.turn() and any target seat index the snapshot directly.
std::vector<Seat> seats_of(const Match& match) {
  std::vector<Seat> seats;
  for (const PlayerRef& p : match.players()) seats.push_back({p->hp(), p->vp(), p->is_alive()});
  return seats;
}

// Seats come out in ascending order, so a tie in best_of goes to the lowest pickable seat.
std::vector<int> pickable(const Match& match) {
  std::vector<int> out;
  for (int seat = 0; seat < match.seats(); ++seat) {
    if (match.may_pick(seat)) out.push_back(seat);
  }
  return out;
}

// The VP a seat may still expect: what it has, plus a survivor's VP for each
// round left, weighed by how far it is from falling.
double prospect(const Seat& s, int rounds_left) {
  // A fallen seat keeps its VP but earns no more.
  if (!s.alive) return s.vp;
  // Hold grows linearly up to 10 HP and is capped at 1. With 4 HP and 3 rounds left the prospect
  // is vp + SURVIVOR_VP * 3 * 0.4 + 0.04; the hundredth per HP still separates seats above 10 HP.
  const double hold = std::min(1.0, s.hp / 10.0);
  return s.vp + SURVIVOR_VP * rounds_left * hold + s.hp * 0.01;
}

// The actor's prospect less its strongest rival's.
double standing(const std::vector<Seat>& seats, int actor, int rounds_left) {
  // Starting at minus infinity lets the first rival replace it.
  double best_rival = -std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < seats.size(); ++i) {
    if (static_cast<int>(i) != actor) best_rival = std::max(best_rival, prospect(seats[i], rounds_left));
  }
  // A lone seat has no rival and would keep minus infinity, so its standing is just its own
  // prospect.
  if (seats.size() < 2) best_rival = 0;
  return prospect(seats[static_cast<std::size_t>(actor)], rounds_left) - best_rival;
}

// HP clamps at zero, and zero marks the seat fallen, so prospect then counts only its VP.
void damage(Seat& s, int amount) {
  s.hp = std::max(0, s.hp - amount);
  if (s.hp == 0) s.alive = false;
}

// A seat holding less than the amount loses nothing at all.
void take_vp(Seat& s, int amount) {
  if (s.vp >= amount) s.vp -= amount;
}

// The seats as they would be after the actor's face hits `target` with
// `option` (the face's own effect when absent).
std::vector<Seat> after(const Match& match, int target, std::optional<Option> option) {
  // Each call starts from a fresh snapshot, so candidates scored one after another never see each
  // other's effects.
  std::vector<Seat> seats = seats_of(match);
  Seat& actor = seats[static_cast<std::size_t>(match.turn())];
  Seat& aimed = seats[static_cast<std::size_t>(target)];
  // The match must hold a payload here; it is dereferenced without a check.
  const TurnPayload& payload = *match.payload();
  // A given option replaces the face's own effect. VP_3 credits the actor, not the aimed seat, and
  // RESTART changes no seat.
  if (option) {
    switch (*option) {
      case Option::DMG_6: damage(aimed, POWER_MOVE_DAMAGE); break;
      case Option::VP_3: actor.vp += POWER_MOVE_VP; break;
      case Option::BUFF_HP: aimed.hp = std::min(MAX_HP, aimed.hp + BLESS_HEAL); break;
      case Option::BUFF_VP: aimed.vp += BLESS_VP; break;
      case Option::CURSE_HP: damage(aimed, CURSE_DAMAGE); break;
      case Option::CURSE_VP: take_vp(aimed, CURSE_VP); break;
      case Option::RESTART: break;
    }
    return seats;
  }
  // A choice face is scored as if the power move's damage lands; steal moves the VP only when the
  // target holds the whole amount; other kinds change nothing.
  switch (payload.type) {
    case ActionKind::target_dmg: damage(aimed, payload.val); break;
    case ActionKind::choice: damage(aimed, POWER_MOVE_DAMAGE); break;
    case ActionKind::steal:
      if (aimed.vp >= PICKPOCKET_VP) {
        aimed.vp -= PICKPOCKET_VP;
        actor.vp += PICKPOCKET_VP;
      }
      break;
    default: break;
  }
  return seats;
}

// The current round counts: with 10 rounds and round 8 under way this gives 3, and it never goes
// below zero.
int rounds_left(const Match& match) { return std::max(0, match.max_rounds() - match.round() + 1); }

// The seat of `candidates` with the highest score; the first on a tie.
template <class Score>
int best_of(const std::vector<int>& candidates, Score score) {
  // Candidates must not be empty. The first seat is scored again in the loop, but the strict
  // comparison keeps it on a tie.
  int best = candidates.front();
  double best_score = score(best);
  for (int seat : candidates) {
    const double s = score(seat);
    if (s > best_score) {
      best = seat;
      best_score = s;
    }
  }
  return best;
}

// What a ruthless ghost would pick for `target`: the better of its two options.
double best_option_standing(const Match& match, int target, std::initializer_list<Option> options) {
  // A target is worth its best option, because the option is chosen only after the pick.
  double best = -std::numeric_limits<double>::infinity();
  for (Option option : options) {
    best = std::max(best, standing(after(match, target, option), match.turn(), rounds_left(match)));
  }
  return best;
}

}  // namespace

std::string_view to_string(Skill skill) {
  for (const auto& [candidate, name] : SKILL_NAMES) {
    if (candidate == skill) return name;
  }
  return "";
}

// The match is exact and case-sensitive; any other text gives no skill.
std::optional<Skill> skill_from_string(std::string_view text) {
  for (const auto& [skill, name] : SKILL_NAMES) {
    if (name == text) return skill;
  }
  return std::nullopt;
}

Outcome play(Match& match, const Move& move) {
  switch (move.kind) {
    case Move::Kind::roll: return match.roll();
    case Move::Kind::finish_roll: return match.finish_roll();
    case Move::Kind::pick_target: return match.pick_target(move.seat);
    case Move::Kind::choose: return match.choose(move.option);
  }
  // Reached only for a Kind outside the enumerators; the refusal leaves the match unchanged.
  return Outcome{.refused = "Unknown move."};
}

ComputerPlayer::ComputerPlayer(Skill skill, std::uint32_t seed) : skill_(skill), random_(seed) {}

std::optional<Move> ComputerPlayer::next(const Match& match) {
  switch (match.state()) {
    case TurnState::IDLE: return Move{Move::Kind::roll};
    case TurnState::ROLLING: return Move{Move::Kind::finish_roll};
    case TurnState::TARGET:
    case TurnState::TARGET_FALLEN: {
      // The match ends a turn by itself when nobody can be picked, so there is
      // always someone here; a roll is refused harmlessly if that ever changes.
      if (pickable(match).empty()) return Move{Move::Kind::roll};
      return Move{Move::Kind::pick_target, pick(match)};
    }
    case TurnState::CHOICE:
    case TurnState::BUFF_CHOICE:
    case TurnState::CURSE_CHOICE: {
      const std::vector<Option> offered = match.offered_options();
      if (offered.empty()) return Move{Move::Kind::roll};
      // The seat is a placeholder, since a choose move reads only its option.
      return Move{Move::Kind::choose, -1, choose(match, offered)};
    }
    case TurnState::GAME_OVER: return std::nullopt;
  }
  return std::nullopt;
}

int ComputerPlayer::pick(const Match& match) {
  const std::vector<int> candidates = pickable(match);
  if (skill_ == Skill::easy) {
    // Uniform over the pickable seats; next() calls this only when there is at least one.
    return candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random_)];
  }
  const std::vector<Seat> seats = seats_of(match);
  const auto at = [&](int seat) -> const Seat& { return seats[static_cast<std::size_t>(seat)]; };
  const TurnPayload& payload = *match.payload();

  // Buff and curse targets are scored by their better option, since the option comes later; other
  // faces by their own effect.
  if (skill_ == Skill::ruthless) {
    const int left = rounds_left(match);
    switch (payload.type) {
      case ActionKind::buff:
        return best_of(candidates, [&](int s) { return best_option_standing(match, s, {Option::BUFF_HP, Option::BUFF_VP}); });
      case ActionKind::curse:
        return best_of(candidates,
                       [&](int s) { return best_option_standing(match, s, {Option::CURSE_HP, Option::CURSE_VP}); });
      default:
        return best_of(candidates, [&](int s) { return standing(after(match, s, std::nullopt), match.turn(), left); });
    }
  }

  // fair
  switch (payload.type) {
    case ActionKind::target_dmg:
    case ActionKind::choice: {
      // A choice face is treated as the power move's damage.
      const int hit = payload.type == ActionKind::choice ? POWER_MOVE_DAMAGE : payload.val;
      // One that this blow finishes, the richest first; else the weakest.
      return best_of(candidates, [&](int s) {
        const bool finished = at(s).hp <= hit;
        // With a hit of 6, a seat with 5 HP and 2 VP scores 1002 and one with 9 HP and 4 VP scores
        // -8.96, so the first is picked.
        return finished ? 1000.0 + at(s).vp : -at(s).hp + at(s).vp * 0.01;
      });
    }
    case ActionKind::steal:
    case ActionKind::curse:
      // The leader.
      return best_of(candidates, [&](int s) { return at(s).vp + at(s).hp * 0.01; });
    case ActionKind::buff:
      // The living who trail.
      return best_of(candidates, [&](int s) { return -at(s).vp - at(s).hp * 0.01; });
    // Other faces take the lowest pickable seat.
    default: return candidates.front();
  }
}

Option ComputerPlayer::choose(const Match& match, const std::vector<Option>& offered) {
  if (skill_ == Skill::easy) {
    return offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(random_)];
  }
  const std::vector<Seat> seats = seats_of(match);
  const int actor = match.turn();
  // The target picked earlier when the payload holds one; none for a choice made before any
  // target.
  const std::optional<int> target = match.payload() ? match.payload()->target_seat : std::nullopt;

  if (skill_ == Skill::ruthless) {
    const int left = rounds_left(match);
    Option best = offered.front();
    double best_score = -std::numeric_limits<double>::infinity();
    for (Option option : offered) {
      double score = 0;
      // The power move's worth is its best living non-actor victim; with none it stays at minus
      // infinity and loses to any finite option.
      if (option == Option::DMG_6) {
        // The power move's damage is aimed next: its worth is the best target's.
        score = -std::numeric_limits<double>::infinity();
        for (int seat = 0; seat < match.seats(); ++seat) {
          if (seat == actor || !seats[static_cast<std::size_t>(seat)].alive) continue;
          std::vector<Seat> tried = seats;
          damage(tried[static_cast<std::size_t>(seat)], POWER_MOVE_DAMAGE);
          score = std::max(score, standing(tried, actor, left));
        }
      } else if (target) {
        score = standing(after(match, *target, option), actor, left);
      } else {
        std::vector<Seat> tried = seats;
        tried[static_cast<std::size_t>(actor)].vp += POWER_MOVE_VP;
        score = standing(tried, actor, left);
      }
      // The strict comparison keeps the earliest offered option on a tie.
      if (score > best_score) {
        best = option;
        best_score = score;
      }
    }
    return best;
  }

  // fair
  const auto has = [&](Option o) { return std::find(offered.begin(), offered.end(), o) != offered.end(); };
  // Damage only when some living rival would fall to it; otherwise the VP.
  if (has(Option::DMG_6)) {
    for (int seat = 0; seat < match.seats(); ++seat) {
      const Seat& s = seats[static_cast<std::size_t>(seat)];
      if (seat != actor && s.alive && s.hp <= POWER_MOVE_DAMAGE) return Option::DMG_6;
    }
    return Option::VP_3;
  }
  if (target && has(Option::BUFF_HP)) {
    // A target at 8 HP or less is healed; a healthier one is given VP.
    return seats[static_cast<std::size_t>(*target)].hp <= 8 ? Option::BUFF_HP : Option::BUFF_VP;
  }
  if (target && has(Option::CURSE_HP)) {
    const Seat& s = seats[static_cast<std::size_t>(*target)];
    // The HP curse when it finishes the target, or when the target holds less than CURSE_VP, which
    // take_vp would leave untouched.
    return s.hp <= CURSE_DAMAGE || s.vp < CURSE_VP ? Option::CURSE_HP : Option::CURSE_VP;
  }
  // Any other offer falls back to the first option.
  return offered.front();
}

}  // namespace veltrix
