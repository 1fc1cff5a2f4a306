/*
 * Closes a round on the player list: survivors gain SURVIVOR_VP, targeting marks are cleared, and
 * the survivor count feeds game_is_over.
 */
#include "src/match/round_end.hpp"

namespace veltrix {

int reward_survivors(const PlayerList& players) {
  int survivors = 0;
  for (const PlayerRef& player : players) {
    if (!player->is_alive()) continue;
    player->gain_vp(SURVIVOR_VP);
    ++survivors;
  }
  return survivors;
}

void clear_targeting_marks(const PlayerList& players) {
  for (const PlayerRef& player : players) {
    player->last_targetedby.reset();
    player->last_targetedto.reset();
  }
}

int end_round(const PlayerList& players) {
  const int survivors = reward_survivors(players);
  clear_targeting_marks(players);
  return survivors;
}

// With 10 rounds, the end of round 10 gives next_round 11 and the game ends; one survivor ends it
// sooner.
bool game_is_over(int survivors, int next_round, int max_rounds) { return survivors <= 1 || next_round > max_rounds; }

}  // namespace veltrix
