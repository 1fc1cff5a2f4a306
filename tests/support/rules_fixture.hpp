#pragma once

#include <gtest/gtest.h>

#include "src/configs/constants.hpp"
#include "src/models/Player.hpp"
#include "src/services/Rank.hpp"

namespace veltrix::testing {

// Default settings, an empty registry and an empty standings table.
inline void reset_rules_state() {
  MAX_ROUNDS = DEFAULT_MAX_ROUNDS;
  TOTAL_PLAYERS = DEFAULT_TOTAL_PLAYERS;
  Player::player_arrangement = std::make_shared<PlayerList>();
  IngameRankService::ranks.clear();
}

// Every rules test starts from that state and leaves it so.
class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() { reset_rules_state(); }
};

}  // namespace veltrix::testing
