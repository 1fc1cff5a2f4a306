#pragma once

#include "src/models/Player.hpp"

namespace veltrix {

// A round's end, in its two steps. Every player still alive gains the
// survivor's VP, in seat order; returns how many there were.
int reward_survivors(const PlayerList& players);

// Every targeting mark goes back to absent.
void clear_targeting_marks(const PlayerList& players);

// Both steps at once: the survivors' VP, then the marks. Returns the number
// of survivors.
int end_round(const PlayerList& players);

// A game is over at a round's end once at most one player stands or the
// round about to begin lies past the last one.
bool game_is_over(int survivors, int next_round, int max_rounds);

}  // namespace veltrix
