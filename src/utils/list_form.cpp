#include "src/utils/list_form.hpp"

namespace veltrix {

namespace {

// Length of the well-formed UTF-8 sequence that starts `s`, or 0 when the first
// byte starts none (a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF, or a sequence cut short).
std::size_t utf8_sequence_length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;

  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void append_hex(std::string& out, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0x0F];
}

// `quote` is the enclosing quote character, or 0 for text outside quotes.
void append_escaped(std::string& out, std::string_view text, char quote) {
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    const std::size_t length = utf8_sequence_length(text);

    if (length == 0) {
      append_hex(out, byte);
      text.remove_prefix(1);
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
      // U+0080 to U+009F: C1 controls, which some terminals obey like ESC sequences.
      append_hex(out, static_cast<unsigned char>(text[1]));
      text.remove_prefix(2);
    } else if (length > 1) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else if (byte < 0x20 || byte == 0x7F) {
        append_hex(out, byte);
      } else if (quote != 0 && (c == '\\' || c == quote)) {
        out += '\\';
        out += c;
      } else {
        out += c;
      }
      text.remove_prefix(1);
    }
  }
}

}  // namespace

std::string escape_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text, 0);
  return out;
}

std::string quote_text(std::string_view text) {
  const bool single = text.find('\'') != std::string_view::npos;
  const bool double_ = text.find('"') != std::string_view::npos;
  const char quote = single && !double_ ? '"' : '\'';
  std::string out;
  out.reserve(text.size() + 2);
  out += quote;
  append_escaped(out, text, quote);
  out += quote;
  return out;
}

std::string format_record(const RankRecord& record) {
  return "{'player_name': " + quote_text(record.player_name) + ", 'vp_count': " + std::to_string(record.vp_count) +
         ", 'rank': " + std::to_string(record.rank) + ", 'hp': " + std::to_string(record.hp) + "}";
}

namespace {

template <typename T, typename Format>
std::string bracketed(const std::vector<T>& items, Format format) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += format(items[i]);
  }
  out += ']';
  return out;
}

}  // namespace

std::string list_form(const std::vector<std::string>& texts) {
  return bracketed(texts, [](const std::string& text) { return quote_text(text); });
}

std::string list_form(const std::vector<RankRecord>& records) { return bracketed(records, format_record); }

}  // namespace veltrix
