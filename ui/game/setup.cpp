#include <SDL_mixer.h>

#include <sstream>

#include "src/configs/constants.hpp"
#include "src/models/Player.hpp"
#include "ui/game/Game.hpp"
#include "ui/player_profiles/player_profiles.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

constexpr int BACKGROUND_PARTICLES = 50;
constexpr int FEED_W = 300;
constexpr int FEED_H = 330;

// A player is named after the first word of its profile's display name.
std::string player_name_for(int creation_index) {
  const auto profile = PLAYER_PROFILES.find(creation_index);
  if (profile == PLAYER_PROFILES.end()) return "Player " + std::to_string(creation_index + 1);
  std::istringstream words(profile->second.name);
  std::string first;
  words >> first;
  return first;
}

}  // namespace

void Game::new_game_setup() {
  music.reset();
  music = start_music();
  if (muted && audio_open()) Mix_VolumeMusic(0);

  history_service = std::make_unique<HistoryService>();
  action_service = std::make_unique<Action_service>(*history_service);
  ranking_service = std::make_unique<IngameRankService>();

  Player::clear_arrangement();
  for (int i = 0; i < TOTAL_PLAYERS; ++i) Player::create(player_name_for(i));
  IngameRankService::initiate_ranks();

  player_visuals.clear();
  const PlayerList seated = *Player::player_arrangement;
  for (std::size_t p = 0; p < seated.size(); ++p) {
    player_visuals.push_back(std::make_unique<PlayerVisual>(seated[p], static_cast<int>(p)));
  }
  dice = std::make_unique<Dice>();

  log_feed.reset();
  round = 1;
  turn = 0;
  state = TurnState::IDLE;
  prompt = "WELCOME";
  sub_prompt = "Click the Dice to Start";
  payload.reset();
  particles.clear();
  last_played_player = -1;
  move_display.reset();
  bg_scroll = 0.0;

  bg_particles.clear();
  std::uniform_int_distribution<int> x_dist(0, DEFAULT_W);
  std::uniform_int_distribution<int> y_dist(0, DEFAULT_H);
  std::uniform_int_distribution<int> size_dist(1, 4);
  for (int i = 0; i < BACKGROUND_PARTICLES; ++i) {
    const int x = x_dist(rng_);
    const int y = y_dist(rng_);
    bg_particles.push_back(BackgroundParticle{x, static_cast<double>(y), size_dist(rng_)});
  }

  layout(DEFAULT_W, DEFAULT_H);
  add_log("System Ready. Game Initialized.", C_SUCCESS);
  play_audio();
}

void Game::place_widgets() {
  for (auto& token : player_visuals) token->calculate_position(Vec2{static_cast<double>(cx), static_cast<double>(cy)}, radius);
  if (dice) {
    dice->rect.x = cx - dice->rect.w / 2;
    dice->rect.y = cy - dice->rect.h / 2;
  }
  const SDL_Rect feed_rect{sidebar_rect.x + 20, h - 350, FEED_W, FEED_H};
  // A resize moves the feed and keeps its lines.
  if (log_feed) {
    log_feed->place(feed_rect);
  } else {
    log_feed = std::make_unique<LogFeed>(feed_rect.x, feed_rect.y, feed_rect.w, feed_rect.h);
  }
}

void Game::add_log(const std::string& text, Colour col) {
  if (log_feed) log_feed->add(text, col);
}

void Game::play_audio(bool force) {
  if (player_visuals.empty()) return;
  const PlayerVisual& token = active_visual();
  if (last_played_player == token.idx && !force) return;
  last_played_player = token.idx;
  if (!audio_open()) return;
  if (Mix_Playing(voice_channel)) Mix_HaltChannel(voice_channel);
  if (token.sound) Mix_PlayChannel(voice_channel, token.sound.get(), 0);
}

}  // namespace veltrix::ui
