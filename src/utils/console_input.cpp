#include "src/utils/console_input.hpp"

#include <array>
#include <istream>
#include <limits>
#include <ostream>

#include "src/utils/utf8.hpp"

namespace veltrix {

namespace {

// White space as UTF-8: the ASCII set, then U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
constexpr std::array<std::string_view, 24> WHITE_SPACE = {
    " ",           "\t",          "\n",          "\v",          "\f",          "\r",
    "\xC2\x85",    "\xC2\xA0",    "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
};
constexpr std::string_view IDEOGRAPHIC_SPACE = "\xE3\x80\x80";

std::size_t space_at_front(std::string_view text) {
  if (text.starts_with(IDEOGRAPHIC_SPACE)) return IDEOGRAPHIC_SPACE.size();
  for (const std::string_view space : WHITE_SPACE) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

std::size_t space_at_back(std::string_view text) {
  if (text.ends_with(IDEOGRAPHIC_SPACE)) return IDEOGRAPHIC_SPACE.size();
  for (const std::string_view space : WHITE_SPACE) {
    if (text.ends_with(space)) return space.size();
  }
  return 0;
}

// Drops a UTF-8 sequence that the cut at MAX_ANSWER_BYTES left unfinished.
void drop_cut_sequence(std::string& text) {
  std::size_t start = text.size();
  while (start > 0 && text.size() - start < 3 && utf8::is_continuation(static_cast<unsigned char>(text[start - 1]))) {
    --start;
  }
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  // A byte from F8 up starts no sequence, but one left at the cut goes as a
  // four-byte lead would.
  const std::size_t wanted = lead >= 0xF8 ? 4 : utf8::announced_length(lead);
  if (text.size() - (start - 1) < wanted) text.erase(start - 1);
}

}  // namespace

std::string read_line(std::istream& in) {
  using traits = std::istream::traits_type;
  std::string line;
  bool read_any = false;
  bool cut = false;
  for (;;) {
    const traits::int_type c = in.get();
    if (traits::eq_int_type(c, traits::eof())) break;
    read_any = true;
    if (traits::to_char_type(c) == '\n') break;
    if (line.size() == MAX_ANSWER_BYTES) {
      cut = true;
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      break;
    }
    line += traits::to_char_type(c);
  }
  if (!read_any) throw InputEnded();
  if (cut) drop_cut_sequence(line);
  return line;
}

std::string_view strip(std::string_view text) {
  while (const std::size_t n = space_at_front(text)) text.remove_prefix(n);
  while (const std::size_t n = space_at_back(text)) text.remove_suffix(n);
  return text;
}

std::string ask(std::istream& in, std::ostream& out, std::string_view prompt) {
  out << prompt << std::flush;
  return std::string(strip(read_line(in)));
}

}  // namespace veltrix
