/*
 * Renders texts and rank records in a bracketed list notation with quoted items. append_escaped
 * walks the text one UTF-8 sequence at a time through utf8::decode: it copies well-formed
 * multibyte characters and rewrites controls, C1 code points and stray bytes as escapes.
 * escape_text, quote_text and format_record build on it, and bracketed joins the items with ", "
 * between [ and ].
 */
#include "src/utils/list_form.hpp"

#include "src/utils/utf8.hpp"

namespace veltrix {

namespace {

void append_hex(std::string& out, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  // High nibble first, then low, so 0x1B becomes "\x1b".
  out += digits[byte >> 4];
  out += digits[byte & 0x0F];
}

// `quote` is the enclosing quote character, or 0 for text outside quotes.
void append_escaped(std::string& out, std::string_view text, char quote) {
  while (!text.empty()) {
    const char c = text.front();
    const auto byte = static_cast<unsigned char>(c);
    const utf8::Sequence sequence = utf8::decode(text);
    const std::size_t length = sequence.length;

    if (!sequence.well_formed) {
      // Only the first byte: the next may start a sequence of its own.
      append_hex(out, byte);
      text.remove_prefix(1);
    } else if (sequence.code_point >= 0x80 && sequence.code_point < 0xA0) {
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
  // Double quotes are chosen only for a text with a single quote and no double one: it's becomes
  // "it's". A text with both kinds stays in single quotes, and each single quote inside gets a
  // backslash.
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
