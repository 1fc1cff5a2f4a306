/*
 * Loads the shipped avatars, voice clips, music and icons through SDL_image and SDL_mixer, the way
 * the game does. The fixture opens the audio device once per suite and closes it after the last
 * test, so every test can decode clips and start music. The avatar test compares each picture's
 * middle pixel with the middle of its 120-pixel disc. The voice test compares each clip's length
 * with what a token of that face decodes.
 */
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/rules_fixture.hpp"
#include "support/sdl_fixture.hpp"
#include "ui/components/PlayerVisual.hpp"
#include "ui/player_profiles/player_profiles.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix {
namespace {

// The shipped art and sound, loaded the way the game loads them.
class ShippedAssetsTest : public testing::SdlTest {
 protected:
  static void SetUpTestSuite() {
    SdlTest::SetUpTestSuite();
    // SDL_mixer needs the audio subsystem before it can open the device; 2048 is the chunk size in
    // sample frames.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048), 0)
        << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    SdlTest::TearDownTestSuite();
  }
};

TEST_F(ShippedAssetsTest, EveryAvatarDecodesAndIsCutToADisc) {
  ASSERT_EQ(ui::PLAYER_PROFILES.size(), 5u);
  // One past the last face gives null, so the loop below reaches every profile.
  ASSERT_EQ(ui::face_profile(ui::FACE_COUNT), nullptr);
  for (int face = 0; face < ui::FACE_COUNT; ++face) {
    ASSERT_NE(ui::face_profile(face), nullptr) << face;
    const ui::PlayerProfile& profile = *ui::face_profile(face);
    SCOPED_TRACE(profile.img);
    ui::SurfacePtr image(IMG_Load((ui::IMG_DIR() / profile.img).c_str()));
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, image->h);
    // Converting to ARGB8888 lets pixel_at read the source in a known layout.
    ui::SurfacePtr converted(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ui::SurfacePtr avatar = ui::load_and_crop_avatar(profile.img, 120);
    ASSERT_TRUE(avatar);
    // The disc shows the picture's middle, not the coloured fallback.
    const SDL_Color source = testing::pixel_at(converted.get(), image->w / 2, image->h / 2);
    // (60, 60) is the centre of the 120 x 120 disc; the tolerance of 40 per channel allows for
    // scaling.
    const SDL_Color shown = testing::pixel_at(avatar.get(), 60, 60);
    EXPECT_TRUE(testing::same_rgb(source, shown, 40));
    // A corner pixel lies outside the disc and must be fully transparent.
    EXPECT_EQ(testing::pixel_at(avatar.get(), 1, 1).a, 0);
  }
}

TEST_F(ShippedAssetsTest, EveryVoiceClipLoads) {
  testing::reset_rules_state();
  const PlayerRef player = Player::create("A");
  std::mt19937 looks(1);
  for (int face = 0; face < ui::FACE_COUNT; ++face) {
    const ui::PlayerProfile& profile = *ui::face_profile(face);
    ui::ChunkPtr clip = ui::load_clip(profile.audio);
    ASSERT_TRUE(clip) << profile.audio << ": " << Mix_GetError();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // For example, 44100 Hz, 2 channels and 16 bits give 176400 bytes per second, so alen divided
    // by this is the clip's length in seconds.
    const double bytes_per_second = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
    EXPECT_LT(clip->alen / bytes_per_second, 2.0) << profile.audio;
    // A token with this face decodes the same clip when its voice is first asked for.
    ui::PlayerVisual token(player, 0, looks, face);
    Mix_Chunk* voice = token.voice();
    ASSERT_NE(voice, nullptr) << profile.audio;
    EXPECT_EQ(voice->alen, clip->alen);
    // The voice is decoded once and the same chunk is returned again.
    EXPECT_EQ(token.voice(), voice);
  }
  testing::reset_rules_state();
}

TEST_F(ShippedAssetsTest, MusicStartsWithoutAConsoleLine) {
  ::testing::internal::CaptureStdout();
  ui::MusicPtr music = ui::start_music();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_TRUE(music);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Halting keeps the music from playing on into later tests.
  Mix_HaltMusic();
}

TEST_F(ShippedAssetsTest, IconsDecode) {
  for (const int size : {16, 32, 48, 64, 128, 256, 512}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const auto path = ui::BASE_DIR() / "assets" / "icons" / "hicolor" / name / "apps" / "veltrix.png";
    ui::SurfacePtr icon(IMG_Load(path.c_str()));
    ASSERT_TRUE(icon) << path;
    EXPECT_EQ(icon->w, size);
  }
}

}  // namespace
}  // namespace veltrix
