/*
 * Reads UTF-8 one sequence at a time, checks a whole text, and writes code points back out.
 * announced_length reads the lead byte's high bits, and decode uses that to gather continuation
 * bytes, then judges the result. text_fault walks a text with decode, and append encodes a code
 * point.
 */
#include "src/utils/utf8.hpp"

namespace veltrix::utf8 {

std::size_t announced_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

Sequence decode(std::string_view text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t announced = announced_length(lead);
  if (announced == 1) return {lead, 1, true};
  if (announced == 0) return {0, 1, false};

  // The lead byte's payload bits, then six from each continuation byte.
  char32_t cp = lead & (0x7F >> announced);
  std::size_t read = 1;
  // The mask 0x7F >> announced keeps the lead's payload bits. For E2 82 AC, the lead gives 0x2,
  // then 0x82, then 0x20AC. The loop stops at a non-continuation byte or at the text's end and
  // leaves that byte for the next decode.
  while (read < announced && read < text.size() && is_continuation(static_cast<unsigned char>(text[read]))) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[read]) & 0x3F);
    ++read;
  }
  // The smallest value each length may carry; anything less is overlong.
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, which is below the two-byte smallest of 0x80, so it is refused as
  // overlong. A sequence that was cut short fails on read != announced.
  const bool well_formed =
      read == announced && cp >= smallest[announced] && cp <= MAX_CODE_POINT && !(cp >= 0xD800 && cp <= 0xDFFF);
  return {well_formed ? cp : 0, read, well_formed};
}

TextFault text_fault(std::string_view text) {
  while (!text.empty()) {
    const Sequence seq = decode(text);
    if (!seq.well_formed) return TextFault::NOT_UTF8;
    // C1 controls are caught by their decoded value, so only C2 80 to C2 9F land here; a bare 0x80
    // byte has already failed as NOT_UTF8.
    if (seq.code_point < 0x20 || (seq.code_point >= 0x7F && seq.code_point < 0xA0)) return TextFault::CONTROL;
    text.remove_prefix(seq.length);
  }
  return TextFault::NONE;
}

// The byte count follows thresholds on cp: 0xE9 is below 0x800, so it is written as C3 A9.
void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace veltrix::utf8
