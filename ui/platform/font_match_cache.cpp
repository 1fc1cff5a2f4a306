/*
 * Stores fontconfig answers between runs as a tab-separated text file. The file holds a header,
 * the environment variables fontconfig reads, and stamps (size and modification time) of the
 * user's config files and of each matched font. These are followed by one line per query with its
 * face or none, and a closing end line. format_font_matches writes lines in that order, and
 * parse_font_matches rejects the whole file on any malformed, oversized, duplicate or misplaced
 * line. font_matches_hold decides whether a parsed cache still applies by comparing the
 * environment and stamping every recorded file again. write_font_matches writes through a
 * temporary file renamed into place.
 */
#include "ui/platform/font_match_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "src/utils/small_file.hpp"

namespace veltrix::ui {
namespace {

// The first line: a new number whenever the meaning of a line changes, and
// the game's version, so that another build of the game, which may ask
// fontconfig otherwise, does not take this one's answers.
constexpr std::string_view HEADER = "veltrix-font-matches 2 " VELTRIX_VERSION;

// The variables fontconfig reads to find its configuration, the user's
// folders, the sysroot and the default languages.
constexpr std::array<const char*, 12> ENVIRONMENT_NAMES = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",   "XDG_DATA_HOME", "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME",  "FC_LANG",         "LANG",               "LC_ALL", "LC_CTYPE",      "LANGUAGE"};

// Limits the parser enforces and the formatter checks, so that written output parses back; a value
// beyond one makes its line malformed.
constexpr std::size_t kMaxPathBytes = 4096;
constexpr std::size_t kMaxFamilyBytes = 256;
constexpr std::size_t kMaxFamilies = 8;
constexpr std::size_t kMaxNameBytes = 64;
constexpr char32_t kMaxCharacter = 0x10FFFF;
constexpr long long kMaxFileSize = 1LL << 50;
constexpr long long kMaxSeconds = 1LL << 40;

// No tab, line break or other control byte: the file's separators stay
// separators.
bool plain(std::string_view s) {
  // Bytes at or above 0x80 pass, because the cast to unsigned char keeps them out of the control
  // range, so UTF-8 text is allowed.
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A variable's value when it is an absolute path, as the XDG folders must be.
std::optional<std::string> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value counts as absent.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::string(value);
}

bool good_path(std::string_view p) { return !p.empty() && p.size() <= kMaxPathBytes && p.front() == '/' && plain(p); }

bool good_family(std::string_view f) {
  // No comma is allowed, since a query's families are joined with commas into one field.
  return !f.empty() && f.size() <= kMaxFamilyBytes && plain(f) && f.find(',') == std::string_view::npos;
}

bool good_name(std::string_view n) {
  // Example: "XDG_DATA_HOME" passes; "lang" and "FC-LANG" fail.
  return !n.empty() && n.size() <= kMaxNameBytes &&
         std::all_of(n.begin(), n.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
}

// Empty fields are kept, and a line without tabs is one field, so f.front() always exists.
// Example: a, tab, tab, b splits into "a", "" and "b".
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// A whole decimal number in [low, high], digits only.
std::optional<long long> number(std::string_view s, long long low, long long high) {
  // Digits only rules out signs and spaces. Nineteen digits is the most a long long can need, and
  // from_chars reports anything larger as out of range. Leading zeros pass, so "007" reads as 7.
  if (s.empty() || s.size() > 19 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<bool> flag(std::string_view s) {
  if (s == "0") return false;
  if (s == "1") return true;
  return std::nullopt;
}

std::string flag_text(bool b) { return b ? "1" : "0"; }

std::string join_families(const std::vector<std::string>& families) {
  std::string joined;
  for (const std::string& f : families) {
    if (!joined.empty()) joined += ',';
    joined += f;
  }
  return joined;
}

std::optional<std::vector<std::string>> families_of(std::string_view joined) {
  std::vector<std::string> families;
  std::size_t start = 0;
  // The loop stops after kMaxFamilies entries, so one more family fails. An empty part, as from a
  // doubled or trailing comma, fails good_family.
  while (families.size() < kMaxFamilies) {
    const std::size_t comma = joined.find(',', start);
    const std::string_view f = joined.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (!good_family(f)) return std::nullopt;
    families.emplace_back(f);
    if (comma == std::string_view::npos) return families;
    start = comma + 1;
  }
  return std::nullopt;
}

// Mirrors what parse_line accepts for a query, so only answers that could not be read back are
// skipped.
bool writable(const FaceQuery& q) {
  return !q.families.empty() && q.families.size() <= kMaxFamilies &&
         std::all_of(q.families.begin(), q.families.end(), good_family) &&
         (!q.character || *q.character <= kMaxCharacter);
}

// "-" for a missing stamp's numbers.
std::string stamp_fields(const FileStamp& s) {
  if (!s.present) return "-\t-\t-";
  return std::to_string(s.size) + '\t' + std::to_string(s.mtime_s) + '\t' + std::to_string(s.mtime_ns);
}

std::optional<FileStamp> stamp_of(std::string_view size, std::string_view sec, std::string_view nsec,
                                  std::string_view path, bool may_be_missing) {
  if (!good_path(path)) return std::nullopt;
  FileStamp s;
  s.path = std::string(path);
  // Three "-" mark a file that was missing when stamped. Only source lines allow that, because a
  // font a face names must exist. A mix of "-" and digits fails in number.
  if (size == "-" && sec == "-" && nsec == "-") {
    if (!may_be_missing) return std::nullopt;
    return s;
  }
  const auto bytes = number(size, 0, kMaxFileSize);
  const auto seconds = number(sec, 0, kMaxSeconds);
  const auto nanoseconds = number(nsec, 0, 999'999'999);
  if (!bytes || !seconds || !nanoseconds) return std::nullopt;
  s.present = true;
  s.size = *bytes;
  s.mtime_s = *seconds;
  s.mtime_ns = *nanoseconds;
  return s;
}

// One line of the file into `m`; false when it is not well formed.
bool parse_line(std::string_view line, FontMatches& m) {
  const std::vector<std::string_view> f = split(line);
  const std::string_view kind = f.front();
  if (kind == "env" && f.size() == 3) {
    // At most as many lines as fontconfig_environment reads. "-" is an unset variable and "="
    // prefixes a value, so an empty value ("=") stays distinct from unset. The +1 allows for the
    // "=".
    if (!good_name(f[1]) || m.environment.size() >= ENVIRONMENT_NAMES.size()) return false;
    if (f[2] == "-") {
      m.environment.emplace_back(std::string(f[1]), std::nullopt);
    } else if (!f[2].empty() && f[2].size() <= kMaxPathBytes + 1 && f[2].front() == '=') {
      m.environment.emplace_back(std::string(f[1]), std::string(f[2].substr(1)));
    } else {
      return false;
    }
    return true;
  }
  if (kind == "source" && f.size() == 5) {
    const auto s = stamp_of(f[1], f[2], f[3], f[4], true);
    if (!s || m.sources.size() >= kMaxMatchEntries) return false;
    m.sources.push_back(*s);
    return true;
  }
  if (kind == "font" && f.size() == 5) {
    const auto s = stamp_of(f[1], f[2], f[3], f[4], false);
    if (!s || m.fonts.size() >= kMaxMatchEntries) return false;
    // emplace refuses a second line for the same path, which fails the file.
    return m.fonts.emplace(s->path, *s).second;
  }
  // match lines carry ten fields, the query and then the face; none lines carry only the five of
  // the query.
  const bool found = kind == "match" && f.size() == 10;
  if (!found && !(kind == "none" && f.size() == 5)) return false;
  FaceQuery q;
  const auto families = families_of(f[1]);
  const auto bold = flag(f[2]);
  if (!families || !bold || m.answers.size() >= kMaxMatchEntries) return false;
  q.families = *families;
  q.bold = *bold;
  // "-" leaves the colour or character unset in the query, which is a different key from any set
  // value.
  if (f[3] != "-") {
    q.colour = flag(f[3]);
    if (!q.colour) return false;
  }
  if (f[4] != "-") {
    const auto c = number(f[4], 0, kMaxCharacter);
    if (!c) return false;
    q.character = static_cast<char32_t>(*c);
  }
  std::optional<FontFace> face;
  if (found) {
    const auto index = number(f[5], 0, 0x7fffffff);
    const auto face_bold = flag(f[6]);
    const auto colour = flag(f[7]);
    const auto fixed = flag(f[8]);
    // A face must name a font file stamped above it.
    if (!index || !face_bold || !colour || !fixed || !good_path(f[9]) || !m.fonts.count(std::string(f[9]))) {
      return false;
    }
    face = FontFace{std::string(f[9]), static_cast<int>(*index), *face_bold, *colour, *fixed};
  }
  // A repeated query fails the file.
  return m.answers.emplace(std::move(q), std::move(face)).second;
}

}  // namespace

FileStamp stamp_file(const std::string& path) {
  FileStamp s;
  s.path = path;
  struct stat st {};
  // When stat fails, present stays false and the numbers keep their defaults.
  if (::stat(path.c_str(), &st) == 0) {
    s.present = true;
    s.size = static_cast<long long>(st.st_size);
    s.mtime_s = static_cast<long long>(st.st_mtim.tv_sec);
    s.mtime_ns = static_cast<long long>(st.st_mtim.tv_nsec);
  }
  return s;
}

std::vector<std::string> user_fontconfig_paths() {
  const std::optional<std::string> home = absolute_env("HOME");
  std::optional<std::string> config = absolute_env("XDG_CONFIG_HOME");
  // Example: with HOME /home/u and no XDG_CONFIG_HOME, the four paths are
  // /home/u/.config/fontconfig/fonts.conf, its conf.d, /home/u/.fonts.conf and
  // /home/u/.fonts.conf.d.
  if (!config && home) config = *home + "/.config";
  std::vector<std::string> paths;
  if (config) {
    paths.push_back(*config + "/fontconfig/fonts.conf");
    paths.push_back(*config + "/fontconfig/conf.d");
  }
  if (home) {
    paths.push_back(*home + "/.fonts.conf");
    paths.push_back(*home + "/.fonts.conf.d");
  }
  return paths;
}

FontEnvironment fontconfig_environment() {
  FontEnvironment env;
  // Every name is added in array order, unset ones as nullopt. font_matches_hold compares whole
  // vectors, so order counts as much as values.
  for (const char* name : ENVIRONMENT_NAMES) {
    const char* value = std::getenv(name);
    env.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  return env;
}

std::optional<std::string> format_font_matches(const FontMatches& m) {
  if (m.sources.size() > kMaxMatchEntries || m.fonts.size() > kMaxMatchEntries ||
      m.answers.size() > kMaxMatchEntries) {
    return std::nullopt;
  }
  std::string text = std::string(HEADER) + '\n';
  for (const auto& [name, value] : m.environment) {
    // Unlike an unwritable answer, a bad environment entry or source fails the whole format.
    if (!good_name(name) || (value && (value->size() > kMaxPathBytes || !plain(*value)))) return std::nullopt;
    text += "env\t" + name + '\t' + (value ? '=' + *value : std::string("-")) + '\n';
  }
  for (const FileStamp& s : m.sources) {
    if (!good_path(s.path)) return std::nullopt;
    text += "source\t" + stamp_fields(s) + '\t' + s.path + '\n';
  }
  // Fonts that were missing when stamped are left out, and so are the answers that name them.
  const auto stamped = [&m](const std::string& path) {
    const auto it = m.fonts.find(path);
    return it != m.fonts.end() && good_path(path) && it->second.present;
  };
  for (const auto& [path, s] : m.fonts) {
    if (stamped(path)) text += "font\t" + stamp_fields(s) + '\t' + path + '\n';
  }
  for (const auto& [q, face] : m.answers) {
    // An answer that cannot be written is asked again next time.
    if (!writable(q) || (face && (!stamped(face->file) || face->index < 0))) continue;
    text += (face ? "match\t" : "none\t") + join_families(q.families) + '\t' + flag_text(q.bold) + '\t' +
            (q.colour ? flag_text(*q.colour) : "-") + '\t' +
            (q.character ? std::to_string(static_cast<unsigned long>(*q.character)) : "-");
    if (face) {
      text += '\t' + std::to_string(face->index) + '\t' + flag_text(face->bold) + '\t' + flag_text(face->colour) +
              '\t' + flag_text(face->fixed_size) + '\t' + face->file;
    }
    text += '\n';
  }
  text += "end\n";
  return text;
}

std::optional<FontMatches> parse_font_matches(std::string_view text) {
  if (text.size() > kMaxMatchFileBytes) return std::nullopt;
  FontMatches m;
  bool header = false;
  bool ended = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    if (newline == std::string_view::npos) return std::nullopt;  // cut short
    const std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    // Any line after end, even an empty one, fails the file.
    if (line.size() > kMaxMatchLineBytes || ended) return std::nullopt;
    if (!header) {
      if (line != HEADER) return std::nullopt;
      header = true;
    } else if (line == "end") {
      ended = true;
    } else if (line.empty() || !parse_line(line, m)) {
      return std::nullopt;
    }
  }
  // Also reached for empty text, which never sets ended.
  if (!ended) return std::nullopt;
  return m;
}

bool font_matches_hold(const FontMatches& m, const FontEnvironment& now) {
  if (m.environment != now) return false;
  // Each stamp is compared whole with a fresh stamp_file of the same path.
  const auto unchanged = [](const FileStamp& s) { return stamp_file(s.path) == s; };
  return std::all_of(m.sources.begin(), m.sources.end(), unchanged) &&
         std::all_of(m.fonts.begin(), m.fonts.end(), [&](const auto& f) { return unchanged(f.second); });
}

// Example: with no XDG_CACHE_HOME and HOME /home/u, the file is
// /home/u/.cache/veltrix/font-matches. With neither variable there is no file and so no cache.
std::optional<std::filesystem::path> font_matches_file() {
  std::optional<std::string> cache = absolute_env("XDG_CACHE_HOME");
  if (!cache) {
    const std::optional<std::string> home = absolute_env("HOME");
    if (!home) return std::nullopt;
    cache = *home + "/.cache";
  }
  return std::filesystem::path(*cache) / "veltrix" / "font-matches";
}

std::optional<FontMatches> read_font_matches(const std::filesystem::path& file) {
  // small_file is given kMaxMatchFileBytes, the same cap that parse_font_matches applies.
  const std::optional<std::string> text = small_file(file, kMaxMatchFileBytes);
  if (!text) return std::nullopt;
  return parse_font_matches(*text);
}

bool write_font_matches(const std::filesystem::path& file, const FontMatches& matches) {
  const std::optional<std::string> text = format_font_matches(matches);
  // Nothing on disk is touched when the matches cannot be formatted.
  if (!text) return false;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return false;
  // A new file of our own beside the old one, then renamed over it: a crash
  // never leaves half a file, and a link planted under a guessable name is
  // never followed.
  std::string pattern = file.string() + ".XXXXXX";
  // mkstemp fills in the X's of pattern in place, so pattern then holds the temporary file's name.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  const std::filesystem::path temporary = pattern;
  std::size_t written = 0;
  while (written < text->size()) {
    const ssize_t n = ::write(fd, text->data() + written, text->size() - written);
    // A partial write continues from where it stopped. An error or a zero-byte write ends the
    // loop, and the size check below then fails.
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // close is checked as well, since a write error may only show up there.
  if (::close(fd) != 0 || written != text->size()) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // rename replaces the old cache in one step, within the same folder.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace veltrix::ui
