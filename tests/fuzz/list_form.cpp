// Fuzzes the console's text forms: whatever the bytes of a name or an answer,
// what is printed is well-formed UTF-8 with no control character left to steer
// the terminal, and reading the escapes back gives the text again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/utils/list_form.hpp"

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, 0 when none.
std::size_t sequence_length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  }
  return n;
}

// Printable: valid UTF-8 without C0 controls, DEL or C1 controls.
bool printable(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = sequence_length(s);
    if (n == 0) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    if (n == 1 && (lead < 0x20 || lead == 0x7F)) return false;
    if (n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[1]) < 0xA0) return false;
    s.remove_prefix(n);
  }
  return true;
}

// The text as its escapes show it: a C1 control U+0080..U+009F is written
// as the same \xNN as a stray byte of that value, so both read back as that byte.
std::string canonical(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    const std::size_t n = sequence_length(s);
    if (n == 2 && static_cast<unsigned char>(s[0]) == 0xC2 && static_cast<unsigned char>(s[1]) < 0xA0) {
      out += s[1];
    } else {
      out.append(s.substr(0, n == 0 ? 1 : n));
    }
    s.remove_prefix(n == 0 ? 1 : n);
  }
  return out;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the escapes inside a quoted item back; `quote` is the enclosing quote.
// False when an escape is malformed or the quote stands unescaped inside.
bool unescape(std::string_view s, char quote, std::string& out) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (quote != 0 && c == quote) return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    const char e = s[i];
    if (e == 'n') {
      out += '\n';
    } else if (e == 'r') {
      out += '\r';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'x') {
      if (i + 2 >= s.size()) return false;
      const int h = hex(s[i + 1]);
      const int l = hex(s[i + 2]);
      if (h < 0 || l < 0) return false;
      out += static_cast<char>(h * 16 + l);
      i += 2;
    } else if (e == '\\' || e == quote) {
      out += e;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string escaped = veltrix::escape_text(text);
  if (!printable(escaped)) std::abort();

  const std::string quoted = veltrix::quote_text(text);
  if (!printable(quoted) || quoted.size() < 2) std::abort();
  const char quote = quoted.front();
  if (quoted.back() != quote) std::abort();
  const bool single = text.find('\'') != std::string_view::npos;
  const bool double_ = text.find('"') != std::string_view::npos;
  if (quote != (single && !double_ ? '"' : '\'')) std::abort();
  std::string back;
  if (!unescape(std::string_view(quoted).substr(1, quoted.size() - 2), quote, back)) std::abort();
  if (back != canonical(text)) std::abort();

  const std::string list = veltrix::list_form(std::vector<std::string>{std::string(text), "x"});
  if (!printable(list) || list != "[" + quoted + ", 'x']") std::abort();
  return 0;
}
