// Bad files and missing devices: the game starts, plays a whole short game and
// its restart with broken, missing or hostile assets, without fonts and
// without a sound device, and says what it has to say on the console.
//
// Each case runs in a fresh child process (a re-executed death test), because
// the asset folder, the font configuration and the audio driver are chosen
// once per process. The child writes its own findings to standard error and
// exits 0 when all is well.

#include <SDL.h>
#include <SDL_image.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "src/configs/constants.hpp"
#include "src/models/Player.hpp"
#include "support/rules_fixture.hpp"
#include "ui/game/Game.hpp"
#include "ui/player_profiles/player_profiles.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix {
namespace {

namespace fs = std::filesystem;

const std::array<const char*, 5> AVATARS = {"orlena.jpg", "tavek_muro.jpg", "corvesta.jpg", "lumfen.jpg",
                                            "quaddle.jpg"};
const std::array<const char*, 5> CLIPS = {"orlena_asking.mp3", "tavek_muro.mp3", "corvesta.mp3", "lumfen.mp3",
                                          "quaddle.mp3"};
constexpr const char* MUSIC = ui::BGM_FILE;

// --- files to break ----------------------------------------------------------

// A broken precondition of the child: said on standard error, exit status 2.
void require(bool holds, const std::string& what) {
  if (holds) return;
  std::cerr << "cannot prepare the scenario: " << what << std::endl;
  std::_Exit(2);
}

using Bytes = std::string;

void write_file(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
  return bytes;
}

// A small, valid picture in the given format ("png" or "jpg").
Bytes picture(const fs::path& scratch, const std::string& format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
      *px = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5), 128, 255);
    }
  }
  const fs::path file = scratch / ("picture." + format);
  const int saved = format == "png" ? IMG_SavePNG(s, file.c_str()) : IMG_SaveJPG(s, file.c_str(), 80);
  SDL_FreeSurface(s);
  if (saved != 0) return {};
  Bytes bytes = read_file(file);
  fs::remove(file);
  return bytes;
}

std::uint32_t crc32(const Bytes& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put_be32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A PNG whose well-formed header claims width x height pixels, followed by
// image data that is not even compressed.
Bytes lying_png(std::uint32_t width, std::uint32_t height) {
  Bytes png("\x89PNG\r\n\x1a\n", 8);
  Bytes ihdr("IHDR");
  put_be32(ihdr, width);
  put_be32(ihdr, height);
  ihdr += Bytes("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  put_be32(png, 13);
  png += ihdr;
  put_be32(png, crc32(ihdr));
  Bytes idat = "IDAT" + random_bytes(64, 7);
  put_be32(png, 64);
  png += idat;
  put_be32(png, crc32(idat));
  return png;
}

// A valid MP3 of silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono).
Bytes silent_mp3(int frames) {
  Bytes frame("\xFF\xFB\x90\xC0", 4);
  frame.resize(417, '\0');
  Bytes mp3;
  for (int i = 0; i < frames; ++i) mp3 += frame;
  return mp3;
}

// A WAV header that promises far more samples than follow.
Bytes lying_wav() {
  Bytes wav("RIFF\xff\xff\xff\x7f" "WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\xff\xff\xff\x7f", 44);
  return wav + random_bytes(100, 3);
}

// --- playing a game in the child ---------------------------------------------

SDL_Point centre(const SDL_Rect& r) { return SDL_Point{r.x + r.w / 2, r.y + r.h / 2}; }

void push_click(const ui::Game& game, SDL_Point at) {
  SDL_Event e{};
  e.button.windowID = SDL_GetWindowID(game.window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = at.x;
  e.button.y = at.y;
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// Plays the game through its frame loop with real clicks: the die, the first
// token that can be picked, the first button. Ends after a finished game has
// been restarted and has played one turn. Returns what went wrong.
std::string play_game_and_restart(ui::Game& game) {
  int restarts = 0;
  int turns_after_restart = 0;
  int last_turn = game.match().turn();
  for (int frame = 0; frame < 6000; ++frame) {
    std::optional<SDL_Point> at;
    switch (game.match().state()) {
      case TurnState::IDLE:
        at = centre(game.die().rect);
        break;
      case TurnState::TARGET:
      case TurnState::TARGET_FALLEN:
        for (const auto& token : game.tokens()) {
          if (token->alive() && (game.match().state() == TurnState::TARGET_FALLEN || token->idx != game.match().turn())) {
            at = centre(token->rect);
            break;
          }
        }
        break;
      case TurnState::GAME_OVER:
        if (restarts == 1) return "";
        [[fallthrough]];
      case TurnState::CHOICE:
      case TurnState::BUFF_CHOICE:
      case TurnState::CURSE_CHOICE:
        if (!game.buttons().empty()) at = centre(game.buttons().front()->rect);
        break;
      case TurnState::ROLLING:
        break;
    }
    const bool was_over = game.match().state() == TurnState::GAME_OVER;
    if (game.match().state() == TurnState::ROLLING) {
      // The roll's animation is stepped without drawing it, which saves most
      // of the time; the monkey test draws those frames.
      game.update(0, 0);
      continue;
    }
    if (at) push_click(game, *at);
    if (!game.frame(at.value_or(SDL_Point{0, 0}))) return "the game quit by itself";
    if (was_over && game.match().state() != TurnState::GAME_OVER) {
      ++restarts;
      // A smaller window draws faster.
      SDL_SetWindowSize(game.window(), ui::MIN_W, ui::MIN_H);
    }
    if (restarts == 1 && game.match().turn() != last_turn && ++turns_after_restart >= 1) return "";
    last_turn = game.match().turn();
  }
  return "the game did not finish (state " + std::string(to_string(game.match().state())) + ")";
}

// The file of the font that fontconfig gives for `family`, from a
// configuration of its own so that the game's later lookups start afresh.
std::string system_font_file(const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return "";
  std::string file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* found = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One scenario, run in the child: `prepare` makes the files and sets the
// environment, `check` looks at the console output and the first game's
// tokens. Standard output is captured in a file; every finding goes to
// standard error, and the exit status says whether there was any.
struct Scenario {
  std::function<void(const fs::path& scratch)> prepare;
  std::function<std::string(const std::string& console, ui::Game& game)> check_start;
  std::function<std::string(const std::string& console)> check_end;
};

[[noreturn]] void run_in_child(const std::string& name, const Scenario& scenario) {
  alarm(90);  // a hang ends the child rather than the test run
  const fs::path scratch = fs::temp_directory_path() / ("veltrix-bad-assets-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(scratch);
  fs::create_directories(scratch);

  const fs::path console_file = scratch / "console.txt";
  std::fflush(stdout);
  std::FILE* captured = std::freopen(console_file.c_str(), "w", stdout);
  if (captured == nullptr) {
    std::cerr << "cannot capture standard output\n";
    std::_Exit(2);
  }

  scenario.prepare(scratch);
  testing::reset_rules_state();
  MAX_ROUNDS = 1;

  std::string failure;
  {
    auto game = std::make_unique<ui::Game>();
    game->set_fps_cap(0);
    SDL_SetWindowSize(game->window(), ui::MIN_W, ui::MIN_H);
    std::cout.flush();
    std::fflush(stdout);
    if (scenario.check_start) failure = scenario.check_start(read_file(console_file), *game);
    for (const auto& token : game->tokens()) {
      if (!token->avatar_surf || token->avatar_surf->w != 120 || token->avatar_surf->h != 120) {
        failure += "seat " + std::to_string(token->idx) + " has no 120 x 120 avatar; ";
      }
    }
    if (failure.empty()) failure = play_game_and_restart(*game);
  }
  std::cout.flush();
  std::fflush(stdout);
  const std::string console = read_file(console_file);
  if (failure.empty() && scenario.check_end) failure = scenario.check_end(console);
  testing::reset_rules_state();
  fs::remove_all(scratch);

  std::cerr << "console output:\n" << console;
  if (!failure.empty()) {
    std::cerr << "FAILED: " << failure << std::endl;
    std::exit(1);
  }
  std::cerr << "scenario passed" << std::endl;
  std::exit(0);
}

class BadAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

#define EXPECT_SCENARIO_PASSES(name, scenario) \
  EXPECT_EXIT(run_in_child(name, scenario), ::testing::ExitedWithCode(0), "scenario passed")

std::string expect_lines(const std::string& console, const std::string& line, int times) {
  const int seen = count(console, line);
  if (seen == times) return "";
  return "expected " + std::to_string(times) + " x \"" + line + "\", saw " + std::to_string(seen) + "; ";
}

// Every token got the fallback avatar disc; no seat has a voice.
std::string all_fallback(ui::Game& game) {
  std::string failure;
  for (const auto& token : game.tokens()) {
    if (token->voice()) failure += "seat " + std::to_string(token->idx) + " has a voice; ";
  }
  return failure;
}

TEST_F(BadAssetsTest, MissingDataDirectory) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) { ::setenv("VELTRIX_DATA_DIR", (scratch / "no-such-dir").c_str(), 1); };
  s.check_start = [](const std::string& console, ui::Game& game) {
    return expect_lines(console, "[BGM] Placeholder: Add 'drovenla.mp3' to " + ui::AUD_DIR().string() + "\n", 1) +
           all_fallback(game);
  };
  s.check_end = [](const std::string& console) {
    // Once per set-up: the first game and the restart.
    return expect_lines(console, "[BGM] Placeholder: Add 'drovenla.mp3' to ", 2) +
           expect_lines(console, "[BGM] Error", 0);
  };
  EXPECT_SCENARIO_PASSES("missing", s);
}

TEST_F(BadAssetsTest, AssetFoldersThatAreFiles) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    write_file(scratch / "data" / "assets" / "images", "not a folder");
    write_file(scratch / "data" / "assets" / "audios", "not a folder");
    ::setenv("VELTRIX_DATA_DIR", (scratch / "data").c_str(), 1);
  };
  s.check_start = [](const std::string&, ui::Game& game) { return all_fallback(game); };
  s.check_end = [](const std::string& console) {
    return expect_lines(console, "[BGM] Placeholder: Add 'drovenla.mp3' to ", 2);
  };
  EXPECT_SCENARIO_PASSES("folders-are-files", s);
}

TEST_F(BadAssetsTest, AssetFilesThatAreFolders) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    const fs::path assets = scratch / "data" / "assets";
    for (const char* name : AVATARS) fs::create_directories(assets / "images" / name);
    for (const char* name : CLIPS) fs::create_directories(assets / "audios" / name);
    fs::create_directories(assets / "audios" / MUSIC);
    ::setenv("VELTRIX_DATA_DIR", (scratch / "data").c_str(), 1);
  };
  s.check_start = [](const std::string&, ui::Game& game) { return all_fallback(game); };
  s.check_end = [](const std::string& console) {
    return expect_lines(console, "[BGM] Error: ", 2) + expect_lines(console, "[BGM] Placeholder", 0);
  };
  EXPECT_SCENARIO_PASSES("files-are-folders", s);
}

TEST_F(BadAssetsTest, TruncatedAndCorruptFiles) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    const Bytes jpg = picture(scratch, "jpg");
    const Bytes png = picture(scratch, "png");
    require(!jpg.empty() && !png.empty(), "cannot write test pictures");
    Bytes scrambled = jpg;
    for (std::size_t i = scrambled.size() / 3; i < scrambled.size() * 2 / 3; i += 7) scrambled[i] ^= 0x5A;
    const fs::path images = scratch / "data" / "assets" / "images";
    write_file(images / AVATARS[0], jpg.substr(0, jpg.size() / 2));  // truncated JPEG
    write_file(images / AVATARS[1], scrambled);                      // JPEG with a scrambled middle
    write_file(images / AVATARS[2], png.substr(0, 40));              // a PNG cut inside its header
    write_file(images / AVATARS[3], lying_png(8000, 8000));          // a header that promises a huge image
    write_file(images / AVATARS[4], "");                             // empty

    const fs::path audios = scratch / "data" / "assets" / "audios";
    const Bytes mp3 = silent_mp3(40);
    write_file(audios / MUSIC, random_bytes(5000, 1));                    // noise
    write_file(audios / CLIPS[0], mp3.substr(0, mp3.size() / 2 + 100));  // cut inside a frame
    write_file(audios / CLIPS[1], random_bytes(3000, 2));
    write_file(audios / CLIPS[2], "");
    write_file(audios / CLIPS[3], "ID3\x04");  // a tag header and nothing else
    write_file(audios / CLIPS[4], lying_wav());
    ::setenv("VELTRIX_DATA_DIR", (scratch / "data").c_str(), 1);
  };
  s.check_end = [](const std::string& console) {
    return expect_lines(console, "[BGM] Error: ", 2) + expect_lines(console, "[BGM] Placeholder", 0);
  };
  EXPECT_SCENARIO_PASSES("corrupt", s);
}

TEST_F(BadAssetsTest, TruncatedMusicStillPlaysWhatItHas) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    const Bytes mp3 = silent_mp3(40);
    write_file(scratch / "data" / "assets" / "audios" / MUSIC, mp3.substr(0, mp3.size() - 300));
    ::setenv("VELTRIX_DATA_DIR", (scratch / "data").c_str(), 1);
  };
  s.check_end = [](const std::string& console) { return expect_lines(console, "[BGM] Placeholder", 0); };
  EXPECT_SCENARIO_PASSES("truncated-music", s);
}

TEST_F(BadAssetsTest, MusicThatIsAPipeDoesNotHang) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    // Opening a pipe for reading waits for a writer that never comes.
    const fs::path assets = scratch / "data" / "assets";
    fs::create_directories(assets / "audios");
    fs::create_directories(assets / "images");
    require(::mkfifo((assets / "audios" / MUSIC).c_str(), 0600) == 0, "mkfifo");
    require(::mkfifo((assets / "audios" / CLIPS[0]).c_str(), 0600) == 0, "mkfifo");
    require(::mkfifo((assets / "images" / AVATARS[0]).c_str(), 0600) == 0, "mkfifo");
    ::setenv("VELTRIX_DATA_DIR", (scratch / "data").c_str(), 1);
  };
  s.check_end = [](const std::string& console) { return expect_lines(console, "[BGM] Error: ", 2); };
  EXPECT_SCENARIO_PASSES("pipe", s);
}

TEST_F(BadAssetsTest, NoFontsAtAll) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    fs::create_directories(scratch / "no-fonts");
    write_file(scratch / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" +
                                           (scratch / "no-fonts").string() + "</dir>\n  <cachedir>" +
                                           (scratch / "cache").string() + "</cachedir>\n</fontconfig>\n");
    ::setenv("FONTCONFIG_FILE", (scratch / "fonts.conf").c_str(), 1);
  };
  EXPECT_SCENARIO_PASSES("no-fonts", s);
}

TEST_F(BadAssetsTest, OneFontOfNoRequestedFamily) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    // One font of the system, of none of the families that the game asks for.
    const std::string font = system_font_file("DejaVu Sans");
    require(!font.empty(), "no system font to copy");
    fs::create_directories(scratch / "one-font");
    fs::copy_file(font, scratch / "one-font" / fs::path(font).filename());
    write_file(scratch / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" +
                                           (scratch / "one-font").string() + "</dir>\n  <cachedir>" +
                                           (scratch / "cache").string() + "</cachedir>\n</fontconfig>\n");
    ::setenv("FONTCONFIG_FILE", (scratch / "fonts.conf").c_str(), 1);
  };
  EXPECT_SCENARIO_PASSES("one-font", s);
}

// An audio driver that does not exist, and one that cannot open its output:
// one line says so, the game falls back to silence and plays on; the sound
// calls (voices, mute, music) stay harmless.
std::string audio_off_checks(const std::string& console, ui::Game& game) {
  std::string failure = expect_lines(console, "Sound is off: ", 1);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_m;
  SDL_PushEvent(&key);
  game.frame(SDL_Point{0, 0});
  if (!game.muted()) failure += "M did not mute; ";
  game.roll_dice(ActiveFace::RECOVER);  // the next seat's voice plays once the die settles
  for (int i = 0; i < 45; ++i) game.update(0, 0);
  SDL_PushEvent(&key);
  game.frame(SDL_Point{0, 0});
  if (game.muted()) failure += "M did not unmute; ";
  return failure;
}

TEST_F(BadAssetsTest, NoSuchAudioDriver) {
  Scenario s;
  s.prepare = [](const fs::path&) { ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1); };
  s.check_start = audio_off_checks;
  s.check_end = [](const std::string& console) { return expect_lines(console, "Sound is off: ", 1); };
  EXPECT_SCENARIO_PASSES("no-audio-driver", s);
}

TEST_F(BadAssetsTest, AudioOutputThatCannotOpen) {
  Scenario s;
  s.prepare = [](const fs::path& scratch) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (scratch / "no-such-dir" / "out.raw").c_str(), 1);
  };
  s.check_start = audio_off_checks;
  s.check_end = [](const std::string& console) { return expect_lines(console, "Sound is off: ", 1); };
  EXPECT_SCENARIO_PASSES("audio-cannot-open", s);
}

}  // namespace
}  // namespace veltrix
