#pragma once

#include <string>
#include <string_view>

// Decoding text for rendering, and the character classes that decide which
// face draws a character.
namespace veltrix::ui::text {

inline constexpr char32_t REPLACEMENT = 0xFFFD;
inline constexpr char32_t TEXT_SELECTOR = 0xFE0E;
inline constexpr char32_t EMOJI_SELECTOR = 0xFE0F;

// Each malformed sequence (bad lead byte, missing continuation, overlong
// form, surrogate, beyond U+10FFFF) becomes one U+FFFD.
std::u32string decode_utf8(std::string_view text);

// Characters shown as colour pictures unless a U+FE0E asks for text.
bool prefers_emoji(char32_t cp);
// Parts of a sequence that belong with the character before them.
bool joins_previous(char32_t cp);
// Control characters and variation selectors, which draw nothing.
bool invisible(char32_t cp);

}  // namespace veltrix::ui::text
