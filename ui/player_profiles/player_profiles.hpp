#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/platform/sdl_handles.hpp"

namespace veltrix::ui {

struct PlayerProfile {
  std::string name;   // display name: a name, two blanks, one emoji
  std::string img;    // in IMG_DIR
  std::string audio;  // in AUD_DIR
};

// Seat index to profile.
extern const std::map<int, PlayerProfile> PLAYER_PROFILES;

// Faces that seats chosen by the players may take besides the five profiles;
// they never sit in the default game.
extern const std::vector<PlayerProfile> EXTRA_FACES;
inline constexpr int FACE_COUNT = 8;

// Face 0 to 4 is a seat profile, 5 to 7 an extra face; null otherwise.
const PlayerProfile* face_profile(int face);

// What a player with `profile` is called: the first word of its display name,
// or "Player N" (N = index + 1) without a profile.
std::string short_name(const PlayerProfile* profile, int index);

inline constexpr const char* BGM_FILE = "drovenla.mp3";

// Starts the background music looping quietly. Prints the placeholder line when
// the file is missing and the error line when it cannot be played; the result
// is the playing stream (null without music), which must outlive the playback.
MusicPtr start_music();

// The clip AUD_DIR/audio_file loaded whole, or null when it is missing, cannot
// be loaded or no audio device is open. Prints nothing.
ChunkPtr load_clip(const std::string& audio_file);

}  // namespace veltrix::ui
