/*
 * Tests that drive a five-seat game through fixture clicks, button presses and forced die faces,
 * then check the match state, prompts, the message feed, particles and each player's health and
 * victory points. Each roll passes the turn to the next seat unless it opens a target or choice
 * step. Fallen seats take ghost turns with fallen faces. A round ends after every seat has acted.
 * Two small helpers read the effects' particles and the match history, so tests can count what a
 * step drew or recorded.
 */
#include <gtest/gtest.h>

#include "src/configs/constants.hpp"
#include "support/game_fixture.hpp"

namespace veltrix {
namespace {


using TurnFlowTest = testing::GameTest;

// Particle texts in list order, so tests can read damage and heal numbers and count bursts.
std::vector<std::string> particle_texts(const ui::Game& game) {
  std::vector<std::string> texts;
  for (const auto& p : game.effects().particles) texts.push_back(p.text);
  return texts;
}

// Number of rule events recorded so far; tests use it to show that a refused click or a curse on a
// player with no VP records nothing.
std::size_t events(const ui::Game& game) { return game.match().history().history.size(); }

// Neither a click on empty space nor one on a token leaves IDLE; only the die starts a roll.
TEST_F(TurnFlowTest, DieOnlyRollsWhenIdleAndUnderThePointer) {
  click(5, 5);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  click_token(1);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  click_die();
  EXPECT_EQ(game->match().state(), TurnState::ROLLING);
  EXPECT_TRUE(game->die().rolling);
  const auto payload_face = game->match().payload()->face_value;
  click_die();  // a press while rolling changes nothing
  EXPECT_EQ(game->match().payload()->face_value, payload_face);
  // A timer still at 40 shows the second press did not restart the roll.
  EXPECT_EQ(game->die().timer, 40);
}

TEST_F(TurnFlowTest, SelfFacesApplyAtOnceAndPassTheTurn) {
  roll(ActiveFace::BACKFIRE);
  // BACKFIRE hurts the actor: 20 - 3 = 17 HP, which matches the "-3" particle.
  EXPECT_EQ(token(0).hp(), 17);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  // A face that needs no target passes the turn at once, to seat 1.
  EXPECT_EQ(game->match().turn(), 1);
  EXPECT_EQ(game->match().prompt(), token(1).display_name + "'S TURN");
  EXPECT_EQ(game->match().sub_prompt(), "Click Dice to Roll");
  EXPECT_EQ(game->die().val, 6);
  EXPECT_EQ(feed()[0], token(0).display_name + " rolled 1");
  ASSERT_TRUE(game->effects().move_display);
  EXPECT_EQ(game->effects().move_display->text, "BACKFIRE");
  EXPECT_EQ(game->effects().move_display->timer, 120);
  EXPECT_EQ(particle_texts(*game), (std::vector<std::string>{"-3"}));
  EXPECT_EQ(game->last_voiced_seat(), 1);

  // Seat 1 drops to 15 HP, so RECOVER's +3 shows as 18 rather than being hidden by full health.
  token(1).player->take_damage(5);
  roll(ActiveFace::RECOVER);
  EXPECT_EQ(token(1).hp(), 18);
  EXPECT_EQ(particle_texts(*game).back(), "+3");
  EXPECT_EQ(particle_texts(*game).size(), 1u + 5u + 1u);  // a heal bursts into five stars
}

TEST_F(TurnFlowTest, TargetedDamageRefusesSelfAndFallen) {
  // 20 damage leaves seat 2 at 0 HP, which makes it a fallen target.
  token(2).player->take_damage(20);
  roll(ActiveFace::JAB);
  EXPECT_EQ(game->match().state(), TurnState::TARGET);
  EXPECT_EQ(game->match().sub_prompt(), "Select Target for 2 DMG");
  click_token(0);  // the actor itself
  click_token(2);  // fallen
  EXPECT_EQ(game->match().state(), TurnState::TARGET);
  // Refused clicks keep the TARGET state and record no event.
  EXPECT_EQ(events(*game), 0u);
  click_token(3);
  // JAB's 2 DMG takes seat 3 from 20 to 18.
  EXPECT_EQ(token(3).hp(), 18);
  EXPECT_EQ(game->match().turn(), 1);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);

  // Seat 4 is left with 1 HP, so the strike brings it to 0 and the feed reports the elimination.
  token(4).player->take_damage(19);
  roll(ActiveFace::STRIKE);
  click_token(4);
  EXPECT_EQ(token(4).hp(), 0);
  EXPECT_EQ(newest_line(), token(4).display_name + " ELIMINATED");
}

TEST_F(TurnFlowTest, StealFromPlayersWithAndWithoutVictoryPoints) {
  roll(ActiveFace::PICKPOCKET);
  EXPECT_EQ(game->match().sub_prompt(), "Select Target to Steal VP");
  click_token(1);
  EXPECT_EQ(newest_line(), token(1).display_name + " has no VP to steal!");
  EXPECT_EQ(events(*game), 1u);  // the rules still record the roll

  // The second PICKPOCKET is seat 1's roll, so seat 0 is a valid victim: 2 VP become 1, and seat 1
  // goes from 0 to 1.
  token(0).player->gain_vp(2);
  roll(ActiveFace::PICKPOCKET);
  click_token(0);
  EXPECT_EQ(token(0).vp(), 1);
  EXPECT_EQ(token(1).vp(), 1);
  EXPECT_EQ(particle_texts(*game).front(), "-1VP");
}

TEST_F(TurnFlowTest, PowerMoveChoices) {
  roll(ActiveFace::POWER_MOVE);
  EXPECT_EQ(game->match().state(), TurnState::CHOICE);
  EXPECT_EQ(game->match().prompt(), "POWER MOVE");
  EXPECT_EQ(button_labels(), (std::vector<std::string>{"DEAL 6 DMG", "GAIN 3 VP"}));
  click_token(1);  // tokens do nothing while a choice is open
  EXPECT_EQ(game->match().state(), TurnState::CHOICE);
  // Buttons are pressed by their ids; "vp_3" gives the actor 3 VP and clears the choice.
  press("vp_3");
  EXPECT_EQ(token(0).vp(), 3);
  EXPECT_TRUE(game->buttons().empty());
  EXPECT_EQ(particle_texts(*game).back(), "+3 VP");

  // This is seat 1's turn, so seat 0 can be hit: 20 - 6 = 14.
  roll(ActiveFace::POWER_MOVE);
  press("dmg_6");
  EXPECT_EQ(game->match().state(), TurnState::TARGET);
  EXPECT_EQ(game->match().prompt(), "POWER MOVE");
  EXPECT_EQ(game->match().sub_prompt(), "Select Target for 6 DMG");
  click_token(0);
  EXPECT_EQ(token(0).hp(), 14);
  EXPECT_EQ(particle_texts(*game).back(), "-6");
}

TEST_F(TurnFlowTest, GhostTurnsBlessAndCurse) {
  token(0).player->take_damage(20);
  token(1).player->take_damage(20);
  // Seat 0 has fallen, so its turn rolls a fallen face and opens a blessing of a living player.
  roll(FallenFace::PLUS2HP_OR_PLUS1VP_2);
  EXPECT_EQ(game->die().val, 2);
  EXPECT_EQ(game->match().prompt(), "SPIRIT BLESS");
  EXPECT_EQ(game->match().state(), TurnState::TARGET_FALLEN);
  EXPECT_EQ(game->match().sub_prompt(), "Select Alive Player to Bless");
  click_token(1);  // fallen
  EXPECT_EQ(game->match().state(), TurnState::TARGET_FALLEN);
  click_token(2);
  EXPECT_EQ(game->match().state(), TurnState::BUFF_CHOICE);
  EXPECT_EQ(button_labels(), (std::vector<std::string>{"+2 HP", "+1 VP"}));
  // The blessing gives 1 VP. The turn then passes to seat 1, which has also fallen, so the prompt
  // asks for a ghost turn.
  press("buff_vp");
  EXPECT_EQ(token(2).vp(), 1);
  EXPECT_EQ(game->match().turn(), 1);
  EXPECT_EQ(game->match().sub_prompt(), "Ghost Turn - Click Dice");

  roll(FallenFace::REMOVE2HP_OR_MINUS1VP);
  EXPECT_EQ(game->die().val, 3);
  click_token(3);
  EXPECT_EQ(game->match().state(), TurnState::CURSE_CHOICE);
  const auto before = events(*game);
  press("curse_vp");  // no VP: no rule call at all
  EXPECT_EQ(events(*game), before);
  EXPECT_EQ(newest_line(), token(3).display_name + " has no VP!");
  // Even a curse with no effect passes the turn.
  EXPECT_EQ(game->match().turn(), 2);
}

TEST_F(TurnFlowTest, RoundEndGivesSurvivorsAPointAndClearsMarks) {
  token(4).player->take_damage(20);
  // Seat 4 has fallen. Seat 0 jabs seat 1 to set the target marks, seats 1 to 3 recover, and seat
  // 4's ghost roll closes round 1.
  roll(ActiveFace::JAB);
  click_token(1);
  EXPECT_EQ(token(0).player->last_targetedto, token(1).player->name);
  for (int seat = 1; seat < 4; ++seat) roll(ActiveFace::RECOVER);
  roll(FallenFace::NOTHING_2);
  EXPECT_EQ(game->match().round(), 2);
  EXPECT_EQ(game->match().turn(), 0);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  EXPECT_EQ(feed()[0], "--- ROUND 2 START ---");
  // Each of the four survivors gets one point at the round's end; fallen seat 4 gets none.
  for (int seat = 0; seat < 4; ++seat) EXPECT_EQ(token(seat).vp(), 1) << seat;
  EXPECT_EQ(token(4).vp(), 0);
  for (const auto& p : *Player::player_arrangement) {
    EXPECT_FALSE(p->last_targetedto);
    EXPECT_FALSE(p->last_targetedby);
  }
}

TEST_F(TurnFlowTest, GameEndsAfterTheLastRoundWithDisplayNamesInTheStandings) {
  // With one round allowed, five BACKFIREs leave every seat at 17 HP with the 1 VP from the
  // round's end, so the game ends.
  MAX_ROUNDS = 1;
  for (int seat = 0; seat < 5; ++seat) roll(ActiveFace::BACKFIRE);
  EXPECT_EQ(game->match().state(), TurnState::GAME_OVER);
  EXPECT_EQ(game->match().round(), 2);
  EXPECT_EQ(game->match().turn(), 0);
  EXPECT_EQ(game->match().prompt(), "GAME OVER");
  EXPECT_EQ(game->match().sub_prompt(), "See Standings");
  EXPECT_EQ(button_labels(), (std::vector<std::string>{"RESTART GAME"}));
  // The feed is newest first: standings #5 down to #1 fill indices 0 to 4, then come the header
  // and the round-start line written before them.
  const auto lines = feed();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[5], "--- FINAL STANDINGS ---");
  EXPECT_EQ(lines[6], "--- ROUND 2 START ---");
  // Everyone has 1 VP and 17 HP: ties fall to the players' own names.
  const auto standings = IngameRankService::get_ranks_list();
  for (int pos = 0; pos < 5; ++pos) {
    const RankRecord& record = standings[static_cast<std::size_t>(pos)];
    std::string shown;
    // Standings hold player names while the feed shows display names, so each record is mapped
    // through its seat.
    for (int seat = 0; seat < game->seats(); ++seat) {
      if (token(seat).player->name == record.player_name) shown = token(seat).display_name;
    }
    // Rank pos sits at index 4 - pos; for example, #1 is at index 4 and #5 is at index 0.
    EXPECT_EQ(lines[static_cast<std::size_t>(4 - pos)], "#" + std::to_string(pos + 1) + " " + shown + ": 1VP (ALIVE)");
  }

  // Die and token clicks do nothing at GAME OVER.
  click_die();
  click_token(1);
  EXPECT_EQ(game->match().state(), TurnState::GAME_OVER);
  // Restart resets round, turn, health, the feed and the buttons.
  press("restart");
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  EXPECT_EQ(game->match().round(), 1);
  EXPECT_EQ(game->match().turn(), 0);
  EXPECT_EQ(token(0).hp(), 20);
  EXPECT_EQ(feed(), (std::vector<std::string>{"System Ready. Game Initialized."}));
  EXPECT_TRUE(game->buttons().empty());
  int w = 0, h = 0;
  SDL_GetWindowSize(game->window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 800);
}

TEST_F(TurnFlowTest, GameEndsAtTheRoundEndWithOneSurvivor) {
  for (int seat = 1; seat < 5; ++seat) token(seat).player->take_damage(20);
  // Only seat 0 is alive; four ghost turns with a face that does nothing close the round, and one
  // survivor ends the game.
  roll(ActiveFace::RECOVER);
  for (int seat = 1; seat < 5; ++seat) roll(FallenFace::NOTHING_1);
  EXPECT_EQ(game->match().state(), TurnState::GAME_OVER);
  EXPECT_EQ(token(0).vp(), 1);
}

TEST_F(TurnFlowTest, NoOneToTargetEndsTheTurn) {
  for (int seat = 1; seat < 5; ++seat) token(seat).player->take_damage(20);
  // With every other seat fallen, STRIKE has no target, so the turn passes and no event is
  // recorded.
  roll(ActiveFace::STRIKE);
  EXPECT_EQ(newest_line(), token(0).display_name + " has no one to target!");
  EXPECT_EQ(game->match().turn(), 1);
  EXPECT_EQ(events(*game), 0u);

  token(0).player->take_damage(20);
  // Seat 1, fallen, now blesses while nobody is alive; unlike the strike above, this roll is
  // recorded as an event.
  roll(FallenFace::PLUS2HP_OR_PLUS1VP);  // a ghost's bless with nobody alive
  EXPECT_EQ(game->match().turn(), 2);
  EXPECT_EQ(events(*game), 1u);
  const auto sentence = HistoryService::refine_event(game->match().history().get_events(-1));
  // The refined sentence uses the player's own name, not the display name, and starts with a
  // space.
  EXPECT_EQ(sentence[0], " " + token(1).player->name + " got PLUS2HP_OR_PLUS1VP and it had no effect.");
}

TEST_F(TurnFlowTest, PowerMoveDamageWithNobodyToHit) {
  for (int seat = 1; seat < 5; ++seat) token(seat).player->take_damage(20);
  roll(ActiveFace::POWER_MOVE);
  // The damage option of a power move ends the turn the same way a strike does when there is no
  // target.
  press("dmg_6");
  EXPECT_EQ(newest_line(), token(0).display_name + " has no one to target!");
  EXPECT_EQ(game->match().turn(), 1);
}

TEST_F(TurnFlowTest, PressOfAButtonNoLongerShownIsIgnored) {
  roll(ActiveFace::POWER_MOVE);
  // Index 1 is the "GAIN 3 VP" button, the one pressed next, so its id is stale once the choice
  // closes.
  const int stale = game->buttons()[1]->id;
  press("vp_3");
  SDL_Event e{};
  e.type = ui::UIManager::press_event_type();
  e.user.code = stale;
  // A press event built by hand carries the stale id; VP staying at 3 shows it was not applied
  // twice.
  game->handle_input(e, 0, 0);
  EXPECT_EQ(token(0).vp(), 3);
  EXPECT_EQ(game->match().turn(), 1);
}

TEST_F(TurnFlowTest, OverlappingTokensGoToTheFirstAcceptableSeat) {
  roll(ActiveFace::JAB);
  // The layout keeps tokens apart, so seat 1 is moved half onto seat 0.
  token(1).stand_at(ui::Vec2{token(0).pos.x + 60, token(0).pos.y + 30});
  // A point inside both seat 0's and seat 1's boxes: seat 0 is the actor, so seat 1 takes it.
  const SDL_Rect a = token(0).rect;
  const SDL_Rect b = token(1).rect;
  // The top-left corner of the two rects' intersection; the assert checks that it lies inside
  // both.
  const SDL_Rect overlap{std::max(a.x, b.x), std::max(a.y, b.y), 0, 0};
  ASSERT_TRUE(overlap.x < std::min(a.x + a.w, b.x + b.w) && overlap.y < std::min(a.y + a.h, b.y + b.h));
  click(overlap.x, overlap.y);
  // Seat 0 is the actor and cannot be targeted, so the click hits seat 1 for JAB's 2 DMG.
  EXPECT_EQ(token(1).hp(), 18);
  EXPECT_EQ(token(0).hp(), 20);
}

}  // namespace
}  // namespace veltrix
