#include "ui/player_profiles/player_profiles.hpp"

#include <filesystem>
#include <iostream>
#include <sstream>

#include "ui/theme/theme.hpp"

namespace veltrix::ui {

const std::map<int, PlayerProfile> PLAYER_PROFILES = {
    {0, {"ORLENA  \U0001F52E", "orlena.jpg", "orlena_asking.mp3"}},
    {1, {"TAVEK MURO  \U0001F409", "tavek_muro.jpg", "tavek_muro.mp3"}},
    {2, {"PELUNA  \U0001F319", "corvesta.jpg", "corvesta.mp3"}},
    {3, {"Dribbon  \U0001F344", "lumfen.jpg", "lumfen.mp3"}},
    {4, {"ZOLT  \u26A1", "quaddle.jpg", "quaddle.mp3"}},
};

const std::vector<PlayerProfile> EXTRA_FACES = {
    {"VARNA  \U0001F30A", "varna.jpg", "varna.mp3"},
    {"MIRRA  \U0001F338", "mirra.jpg", "mirra.mp3"},
    {"HOOBIN  \U0001F989", "hoobin.jpg", "hoobin.mp3"},
};

const PlayerProfile* face_profile(int face) {
  if (const auto seat = PLAYER_PROFILES.find(face); seat != PLAYER_PROFILES.end()) return &seat->second;
  const int extra = face - static_cast<int>(PLAYER_PROFILES.size());
  if (extra < 0 || extra >= static_cast<int>(EXTRA_FACES.size())) return nullptr;
  return &EXTRA_FACES[static_cast<std::size_t>(extra)];
}

std::string short_name(const PlayerProfile* profile, int index) {
  if (profile == nullptr) return "Player " + std::to_string(index + 1);
  std::istringstream words(profile->name);
  std::string first;
  words >> first;
  return first;
}

namespace {

constexpr double MUSIC_VOLUME = 0.2;

}  // namespace

MusicPtr start_music() {
  const std::filesystem::path path = AUD_DIR() / BGM_FILE;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::cout << "[BGM] Placeholder: Add '" << BGM_FILE << "' to " << AUD_DIR().string() << std::endl;
    return nullptr;
  }
  // Without an audio device the game is silent; that was said once at start-up.
  if (!audio_open()) return nullptr;
  // Opening a named pipe waits for a writer that may never come, and the game
  // with it; only a regular file can hold the music.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::cout << "[BGM] Error: " << path.string() << " is not a regular file" << std::endl;
    return nullptr;
  }
  MusicPtr music(Mix_LoadMUS(path.c_str()));
  if (!music) {
    std::cout << "[BGM] Error: " << Mix_GetError() << std::endl;
    return nullptr;
  }
  Mix_VolumeMusic(static_cast<int>(MUSIC_VOLUME * MIX_MAX_VOLUME));
  if (Mix_PlayMusic(music.get(), -1) != 0) {
    std::cout << "[BGM] Error: " << Mix_GetError() << std::endl;
    return nullptr;
  }
  return music;
}

ChunkPtr load_clip(const std::string& audio_file) {
  const std::filesystem::path path = AUD_DIR() / audio_file;
  std::error_code ec;
  if (audio_file.empty() || !std::filesystem::is_regular_file(path, ec) || !audio_open()) return nullptr;
  // The mixer leaves the file open when it refuses some short files, so the
  // file is opened and closed here; the clip is decoded whole before that.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  ChunkPtr clip(Mix_LoadWAV_RW(file, 0));
  SDL_RWclose(file);
  return clip;
}

}  // namespace veltrix::ui
