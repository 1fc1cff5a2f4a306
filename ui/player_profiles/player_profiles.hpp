#pragma once

#include <map>
#include <string>

#include "ui/platform/sdl_handles.hpp"

namespace veltrix::ui {

struct PlayerProfile {
  std::string name;   // display name: a name, two blanks, one emoji
  std::string img;    // in IMG_DIR
  std::string audio;  // in AUD_DIR
};

// Seat index to profile.
extern const std::map<int, PlayerProfile> PLAYER_PROFILES;

inline constexpr const char* BGM_FILE = "drovenla.mp3";

// Starts the background music looping quietly. Prints the placeholder line when
// the file is missing and the error line when it cannot be played; the result
// is the playing stream (null without music), which must outlive the playback.
MusicPtr start_music();

// The clip AUD_DIR/audio_file loaded whole, or null when it is missing, cannot
// be loaded or no audio device is open. Prints nothing.
ChunkPtr load_clip(const std::string& audio_file);

}  // namespace veltrix::ui
