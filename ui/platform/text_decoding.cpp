#include "ui/platform/text_decoding.hpp"

#include <algorithm>
#include <iterator>

#include "src/utils/utf8.hpp"

namespace veltrix::ui::text {

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const utf8::Sequence sequence = utf8::decode(text);
    out.push_back(sequence.well_formed ? sequence.code_point : REPLACEMENT);
    text.remove_prefix(sequence.length);
  }
  return out;
}

// Characters shown as colour pictures unless a U+FE0E asks for text: the
// pictograph planes, and the older symbols whose default presentation is
// emoji (a text face such as DejaVu Sans has a plain glyph for many of them).
bool prefers_emoji(char32_t cp) {
  if (cp >= 0x1F000 && cp <= 0x1FAFF) return true;
  static constexpr std::pair<char32_t, char32_t> kSymbols[] = {
      {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},
      {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
      {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
      {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},
      {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
  };
  return std::any_of(std::begin(kSymbols), std::end(kSymbols),
                     [cp](const auto& r) { return cp >= r.first && cp <= r.second; });
}

// Parts of a sequence that belong with the character before them: the zero
// width joiner, the keycap mark, skin tone modifiers and tag characters.
bool joins_previous(char32_t cp) {
  return cp == 0x200D || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

bool invisible(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == TEXT_SELECTOR || cp == EMOJI_SELECTOR;
}

}  // namespace veltrix::ui::text
