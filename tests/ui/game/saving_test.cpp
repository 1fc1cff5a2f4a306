/*
 * Tests how a game window keeps its matches in a database: each test has a scratch directory for
 * the file and fixed seeds, plays some turns, then rebuilds ui::Game through reopen as a new run
 * of the program would. From there it checks resuming the open turn with its rolled face, the
 * welcome's RESUME and NEW GAME offer, filing the old game as ABANDONED, the all-time wins line,
 * playing back an ended game, and that nothing is kept without a database.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "src/configs/constants.hpp"
#include "support/game_fixture.hpp"
#include "support/scratch_dir.hpp"

namespace veltrix {
namespace {

// A game in a window that keeps its games in a database of the test's own.
class SavingTest : public testing::GameTest {
 protected:
  void SetUp() override {
    options.save_file = dir / "data" / "veltrix.db";
    // Both seeds are fixed so every run rolls the same dice and gives the same looks.
    options.dice_seed = 11;
    options.looks_seed = 11;
    GameTest::SetUp();
  }
  // The window closed and the program started again.
  void reopen(bool resume) {
    // The old game goes first and the rules' shared state is reset before the new Game is built,
    // so it starts as a new process would.
    game.reset();
    testing::reset_rules_state();
    options.resume = resume;
    game = std::make_unique<ui::Game>(options);
    game->set_fps_cap(0);
  }
  void settle() {
    // A fixed 40 updates with the pointer outside the window; nothing checks that the die has
    // settled.
    for (int i = 0; i < 40; ++i) game->update(-1, -1);
  }
  void press_saving(const std::string& action) { press_among(game->saving_buttons(), action); }
  // What the players see and the rules depend on.
  std::string seen() const {
    const Match& m = game->match();
    std::ostringstream out;
    // One line of state, round, turn and prompts, then one line per token with names, hp/vp, alive
    // and the last targeting names ("-" when none), then the feed; equal strings mean the players
    // saw the same game.
    out << to_string(m.state()) << " round " << m.round() << " turn " << m.turn() << ' ' << m.prompt() << '|'
        << m.sub_prompt() << '\n';
    for (const auto& t : game->tokens()) {
      out << t->display_name << ' ' << t->name() << ' ' << t->hp() << '/' << t->vp() << ' ' << t->alive() << ' '
          << t->player->last_targetedby.value_or("-") << ' ' << t->player->last_targetedto.value_or("-") << '\n';
    }
    for (const std::string& line : feed()) out << line << '\n';
    return out.str();
  }
  // A few turns of every kind, then a roll whose turn is still open.
  void play_some_turns() {
    roll(ActiveFace::JAB);
    click_token(2);
    roll(ActiveFace::POWER_MOVE);
    press("vp_3");
    roll(ActiveFace::BACKFIRE);
    roll(ActiveFace::POWER_MOVE);
    press("dmg_6");
    click_token(0);
    roll(ActiveFace::RECOVER);
    roll(ActiveFace::STRIKE);  // round 2
    click_token(3);
    // The pickpocket face is rolled but not resolved, so the saved turn is left waiting for a
    // target.
    game->roll_dice(ActiveFace::PICKPOCKET);
  }

  testing::ScratchDir dir;
};

TEST_F(SavingTest, ResumeRestoresTheGameAndTheRolledFaceOfTheOpenTurn) {
  play_some_turns();
  ASSERT_EQ(game->match().round(), 2);
  ASSERT_TRUE(game->recorder()->saving());
  settle();
  const std::string before = seen();
  ASSERT_EQ(game->match().state(), TurnState::TARGET);

  reopen(true);
  EXPECT_TRUE(game->saving_buttons().empty());
  EXPECT_TRUE(game->die().rolling);  // the kept face settles again
  settle();
  EXPECT_EQ(seen(), before);
  click_token(2);  // the turn goes on where it was
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  EXPECT_EQ(game->match().turn(), 2);
}

TEST_F(SavingTest, TheWelcomeOffersTheUnfinishedGame) {
  play_some_turns();
  settle();
  const std::string before = seen();
  // Without resume the welcome comes up and only offers the saved game.
  reopen(false);
  EXPECT_EQ(game->match().prompt(), "WELCOME");
  ASSERT_EQ(game->saving_buttons().size(), 2u);
  EXPECT_EQ(game->saving_buttons()[0]->text, "RESUME");
  EXPECT_EQ(game->saving_buttons()[1]->text, "NEW GAME");
  press_saving("resume");
  settle();
  EXPECT_EQ(seen(), before);
  EXPECT_TRUE(game->saving_buttons().empty());
}

TEST_F(SavingTest, ANewGameFilesTheOldOneAsAbandoned) {
  for (const bool by_button : {false, true}) {
    SCOPED_TRACE(by_button ? "NEW GAME pressed" : "the die clicked");
    play_some_turns();
    reopen(false);
    // The id of the unfinished game; games() is indexed by id - 1 below, which assumes ids count
    // up from 1.
    const auto old = game->resume_offer();
    ASSERT_TRUE(old);
    if (by_button) {
      press_saving("new_game");
      EXPECT_TRUE(game->saving_buttons().empty());
    }
    // Clicking the die at the welcome starts a new game whether or not NEW GAME was pressed first,
    // and either way the old one is filed as ABANDONED.
    click_die();
    EXPECT_TRUE(game->saving_buttons().empty());
    GameStore* store = game->recorder()->store();
    ASSERT_NE(store, nullptr);
    const auto games = store->games();
    EXPECT_EQ(games.at(static_cast<std::size_t>(*old - 1)).end, GameEnd::ABANDONED);
    // The new game becomes the latest unfinished one, with a higher id, and is the one offered on
    // the next run.
    EXPECT_EQ(store->latest_unfinished(), games.back().id);
    EXPECT_GT(games.back().id, *old);
    settle();
    reopen(false);
    EXPECT_EQ(game->resume_offer(), games.back().id);
  }
}

TEST_F(SavingTest, TheGameOverFeedShowsEachPlayersAllTimeWins) {
  game.reset();
  testing::reset_rules_state();
  // One round of five RECOVER rolls then ends the match.
  MAX_ROUNDS = 1;
  game = std::make_unique<ui::Game>(options);
  for (int game_number = 1; game_number <= 2; ++game_number) {
    for (int seat = 0; seat < 5; ++seat) roll(ActiveFace::RECOVER);
    ASSERT_TRUE(game->match().is_over());
    // Everyone ends equal, so the standings' order by name picks the winner.
    const std::string winner = game->match().standings().front().player_name;
    std::string expected = "All-time wins:";
    for (int seat = 0; seat < 5; ++seat) {
      const std::string& name = token(seat).name();
      // Names in seat order, the first after a space and the rest after ", ", the winner counting
      // the game number and everyone else 0; the same name wins both games, so game 2 shows 2.
      expected += (seat == 0 ? " " : ", ") + name + ' ' + (name == winner ? std::to_string(game_number) : "0");
    }
    EXPECT_EQ(newest_line(), expected);
    press("restart");
  }
}

TEST_F(SavingTest, AnEndedGamePlaysBackAsItWasPlayed) {
  game.reset();
  testing::reset_rules_state();
  MAX_ROUNDS = 2;
  game = std::make_unique<ui::Game>(options);
  game->set_fps_cap(0);
  // Seeded dice, and the first target or option each time.
  for (int step = 0; step < 5000 && !game->match().is_over(); ++step) {
    if (game->match().state() == TurnState::IDLE) click_die();
    for (int seat = 0; seat < game->seats(); ++seat) {
      if (game->match().may_pick(seat)) click_token(seat);
    }
    if (!game->buttons().empty() && game->match().state() != TurnState::ROLLING) {
      press(game->buttons().front()->action);
    }
    game->update(-1, -1);
  }
  ASSERT_TRUE(game->match().is_over());
  const std::vector<RankRecord> standings = game->match().standings();
  std::vector<std::string> lines = feed();
  lines.erase(lines.begin());  // the all-time wins are not part of the game

  // With replay set, the reopened window plays the ended game back instead of recording, as the
  // next two asserts check.
  options.replay = 0;
  reopen(false);
  ASSERT_TRUE(game->playing_back());
  EXPECT_FALSE(game->recorder()->saving());
  // Space pauses playback, so 200 updates leave it at IDLE; Right then advances one step into the
  // roll, and Space lets it run again.
  game->playback_key(SDLK_SPACE);
  for (int i = 0; i < 200; ++i) game->update(-1, -1);
  EXPECT_EQ(game->match().state(), TurnState::IDLE) << "paused";
  game->playback_key(SDLK_RIGHT);
  EXPECT_EQ(game->match().state(), TurnState::ROLLING) << "one step";
  game->playback_key(SDLK_SPACE);
  game->playback_key(SDLK_f);
  click_die();  // the players' input is not taken
  for (int i = 0; i < 20'000 && !game->match().is_over(); ++i) game->update(-1, -1);
  ASSERT_TRUE(game->match().is_over());
  EXPECT_EQ(game->match().standings(), standings);
  // The feed keeps its newest lines; the wins line pushed one more out before.
  const std::vector<std::string> shown = feed();
  ASSERT_GE(shown.size(), lines.size());
  // Only the oldest part of what is shown now is compared with the lines kept from play.
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(lines.size())), lines);
}

TEST_F(SavingTest, WithoutADatabaseNothingIsKeptOrOffered) {
  play_some_turns();
  // The file is dropped from the options before reopening, so the new window has no database even
  // though one exists on disk.
  options.save_file.reset();
  reopen(true);
  EXPECT_FALSE(game->recorder()->saving());
  EXPECT_TRUE(game->saving_buttons().empty());
  EXPECT_EQ(game->match().prompt(), "WELCOME");
}

}  // namespace
}  // namespace veltrix
