#include "ui/platform/fonts.hpp"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "src/utils/small_file.hpp"
#include "src/utils/utf8.hpp"
#include "ui/platform/font_match_cache.hpp"
#include "ui/platform/resample.hpp"
#include "ui/platform/sdl_handles.hpp"
#include "ui/platform/text_decoding.hpp"

namespace veltrix::ui {
namespace {

constexpr std::size_t kTextCacheCapacity = 512;
using text::decode_utf8;
using text::EMOJI_SELECTOR;
using text::invisible;
using text::joins_previous;
using text::prefers_emoji;
using text::TEXT_SELECTOR;


// ---------------------------------------------------------------- our faces

// The game's look is chosen here, not left to whatever else is installed:
// every family the drawing code names is answered by a family from the font
// packages the game depends on (fonts-dejavu-core, fonts-liberation2,
// fonts-noto-color-emoji). The names asked for stay those of the drawing
// code; fontconfig only gets the family chosen for each.
struct ChosenFamily {
  std::string_view asked;  // lower case, without blanks
  std::string_view used;
};
constexpr ChosenFamily CHOSEN_FAMILIES[] = {
    {"consolas", "DejaVu Sans Mono"},  // headline and prompts
    {"monospace", "DejaVu Sans Mono"},
    {"arial", "Liberation Sans"},      // floating texts, the avatar's "?"
    {"verdana", "DejaVu Sans"},        // banner, tokens, history, die
    {"segoeuiemoji", "DejaVu Sans"},   // player names (their emoji come from the colour face)
    {"sans-serif", "DejaVu Sans"},
};

// Tried after the family asked for: it answers a family that is not
// installed and any character the family's face lacks, before any face that
// fontconfig would otherwise prefer.
constexpr std::string_view FALLBACK_FAMILY = "DejaVu Sans";

// Asked for only when looking for a colour face: the stock configuration
// turns any request that names it into a request for colour faces.
constexpr std::string_view EMOJI_FAMILY = "Noto Color Emoji";

// Fontconfig compares family names without case and blanks; so does this.
std::string family_key(std::string_view family) {
  std::string key;
  for (const char c : family) {
    if (c == ' ' || c == '\t') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

// The families to ask fontconfig for, best first.
std::vector<std::string> families_for(const std::string& family, bool colour) {
  std::vector<std::string> names;
  if (colour) names.emplace_back(EMOJI_FAMILY);
  if (!family.empty()) {
    const std::string key = family_key(family);
    const auto chosen = std::find_if(std::begin(CHOSEN_FAMILIES), std::end(CHOSEN_FAMILIES),
                                     [&key](const ChosenFamily& c) { return c.asked == key; });
    names.emplace_back(chosen != std::end(CHOSEN_FAMILIES) ? chosen->used : family);
  }
  names.emplace_back(FALLBACK_FAMILY);
  return names;
}

// ---------------------------------------------------------------- fontconfig

using Face = FontFace;

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// What fontconfig was read from, as it was when it was read: with these, its
// answers can be kept for later runs (ui/platform/font_match_cache.hpp).
struct FontconfigRead {
  FontEnvironment environment;
  std::vector<FileStamp> sources;
  bool ok = false;  // a configuration that failed to load gives no answers worth keeping
  long long begun_s = 0;  // the clock's second when the reading began
};

long long now_seconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec);
}

// Whether a file changed so lately that its stamp may not tell this state of
// it from the next: within a second of `begun_s` or after it. Answers that
// rest on it are not kept.
bool too_fresh(const FileStamp& stamp, long long begun_s) { return stamp.present && stamp.mtime_s >= begun_s - 1; }

// The configuration files and font folders (subfolders included) that
// fontconfig knows, and the user's configuration files it would read if they
// were there, stamped, sorted by path.
std::vector<FileStamp> fontconfig_sources() {
  std::vector<std::string> paths = user_fontconfig_paths();
  for (FcStrList* list :
       {FcConfigGetConfigFiles(nullptr), FcConfigGetConfigDirs(nullptr), FcConfigGetFontDirs(nullptr)}) {
    if (!list) continue;
    while (const FcChar8* path = FcStrListNext(list)) paths.emplace_back(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<FileStamp> stamps;
  stamps.reserve(paths.size());
  for (const std::string& path : paths) stamps.push_back(stamp_file(path));
  return stamps;
}

FontconfigRead read_fontconfig() {
  FontconfigRead read;
  read.environment = fontconfig_environment();  // what FcInit reads next
  read.begun_s = now_seconds();
  read.ok = FcInit() == FcTrue;
  read.sources = fontconfig_sources();
  // A file changed while fontconfig read it may be stamped as it is after
  // the change, with answers from before it.
  if (std::any_of(read.sources.begin(), read.sources.end(),
                  [&read](const FileStamp& s) { return too_fresh(s, read.begun_s); })) {
    read.ok = false;
  }
  return read;
}

// Fontconfig being read on its own thread (begin_font_lookup), if it is.
std::future<FontconfigRead>& fontconfig_reading() {
  static std::future<FontconfigRead> reading;
  return reading;
}

// The answers of earlier runs and of this one, from the first lookup to
// shutdown_fonts.
struct KeptMatches {
  bool loaded = false;
  bool from_file = false;  // the file's answers hold: fontconfig is read only on a miss
  bool changed = false;    // answers to write back
  std::optional<std::filesystem::path> file;
  FontMatches matches;
  std::optional<FontconfigRead> fontconfig;  // once read
};

KeptMatches& kept() {
  static KeptMatches k;
  return k;
}

KeptMatches& load_kept() {
  KeptMatches& k = kept();
  if (k.loaded) return k;
  k.loaded = true;
  k.file = font_matches_file();
  if (!k.file) return k;
  if (std::optional<FontMatches> m = read_font_matches(*k.file); m && font_matches_hold(*m, fontconfig_environment())) {
    k.matches = std::move(*m);
    k.from_file = true;
  }
  return k;
}

// Fontconfig, read once: by begin_font_lookup's thread or here. Kept answers
// from another environment or other files are dropped.
void await_fontconfig(KeptMatches& k) {
  if (k.fontconfig) return;
  std::future<FontconfigRead>& reading = fontconfig_reading();
  k.fontconfig = reading.valid() ? reading.get() : read_fontconfig();
  if (k.matches.environment != k.fontconfig->environment || k.matches.sources != k.fontconfig->sources) {
    k.matches = FontMatches{k.fontconfig->environment, k.fontconfig->sources, {}, {}};
  }
}

// The best installed face for a family and weight; optionally only among
// colour or non-colour faces, and only among faces with a given character
// (fontconfig ranks coverage above the family, so a missing family or
// character leads to FALLBACK_FAMILY when it has the character, and only then
// to fontconfig's own substitutes).
// `settled` says whether the answer is fontconfig's considered one (a face,
// or none that has the character) rather than a failure along the way, which
// another start may not meet.
std::optional<Face> ask_fontconfig(const FaceQuery& query, bool& settled) {
  settled = false;
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  for (const std::string& name : query.families) {
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  if (query.colour) FcPatternAddBool(pattern.get(), FC_COLOR, *query.colour ? FcTrue : FcFalse);
  const std::optional<char32_t> character = query.character;
  if (character) {
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, *character);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
  }
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return std::nullopt;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const PatternPtr found(FcFontMatch(nullptr, pattern.get(), &result));
  if (!found) return std::nullopt;

  FcChar8* file = nullptr;
  if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  settled = true;
  if (character) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, *character)) {
      return std::nullopt;
    }
  }
  Face face;
  face.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(found.get(), FC_INDEX, 0, &face.index);
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(found.get(), FC_WEIGHT, 0, &weight);
  // The stock configuration marks a regular face matched for a bold request
  // as bold-by-emboldening; it then needs the synthetic style.
  FcBool flag = FcFalse;
  const bool embolden = FcPatternGetBool(found.get(), FC_EMBOLDEN, 0, &flag) == FcResultMatch && flag;
  face.bold = weight >= FC_WEIGHT_DEMIBOLD && !embolden;
  face.colour = FcPatternGetBool(found.get(), FC_COLOR, 0, &flag) == FcResultMatch && flag;
  flag = FcTrue;
  face.fixed_size = FcPatternGetBool(found.get(), FC_OUTLINE, 0, &flag) == FcResultMatch && !flag;
  return face;
}

// A kept answer when there is one, else fontconfig's, which is kept.
std::optional<Face> match_face(const std::string& family, bool bold, std::optional<bool> colour,
                               std::optional<char32_t> character) {
  KeptMatches& k = load_kept();
  FaceQuery query{families_for(family, colour.value_or(false)), bold, colour, character};
  if (const auto it = k.matches.answers.find(query); it != k.matches.answers.end()) return it->second;
  await_fontconfig(k);
  bool settled = false;
  std::optional<Face> face = ask_fontconfig(query, settled);
  if (settled && k.fontconfig->ok && k.matches.answers.size() < kMaxMatchEntries) {
    // The font file as it is now; one that is not there, or that changed
    // since fontconfig was read, is not kept.
    const FileStamp font = face ? stamp_file(face->file) : FileStamp{};
    if (!face || (font.present && !too_fresh(font, k.fontconfig->begun_s))) {
      if (face) k.matches.fonts.emplace(face->file, font);
      k.matches.answers.emplace(std::move(query), face);
      k.changed = true;
    }
  }
  return face;
}

// ---------------------------------------------------------------- text cache

struct TextKey {
  std::string text;
  std::string family;
  int size = 0;
  bool bold = false;
  Uint8 r = 0, g = 0, b = 0;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.family));
    mix(static_cast<std::size_t>(k.size));
    mix((static_cast<std::size_t>(k.bold) << 24) | (static_cast<std::size_t>(k.r) << 16) |
        (static_cast<std::size_t>(k.g) << 8) | k.b);
    return h;
  }
};

// Least recently used texts are dropped first.
class TextCache {
 public:
  SDL_Surface* find(const TextKey& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->second.get();
  }

  SDL_Surface* insert(TextKey key, SurfacePtr surface) {
    while (entries_.size() >= kTextCacheCapacity) {
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    entries_.emplace_front(std::move(key), std::move(surface));
    index_.emplace(entries_.front().first, entries_.begin());
    return entries_.front().second.get();
  }

  std::size_t size() const { return entries_.size(); }

 private:
  using Entries = std::list<std::pair<TextKey, SurfacePtr>>;
  Entries entries_;
  std::unordered_map<TextKey, Entries::iterator, TextKeyHash> index_;
};

// ---------------------------------------------------------------- font files

// A font file held whole in memory, so that every size opened from it reads
// that memory instead of reading the file again; its pages come in with one
// call, not one fault at a time. A system font (owned by root in the system's
// font folder: the package manager replaces such files by renaming, never by
// rewriting them in place) is mapped; any other is read into memory of the
// game's own, which stays whole even if the file is cut short while the game
// runs (a mapping would then fault). A large file (the colour emoji face, 11 MB, of which a few
// glyphs are read) is not held: its sizes read the file itself.
class FontFileBytes {
 public:
  static constexpr off_t kHeldBytes = 2 << 20;

  explicit FontFileBytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kHeldBytes) {
      const auto size = static_cast<std::size_t>(st.st_size);
      if (st.st_uid == 0 && path.starts_with("/usr/share/fonts/")) {
        map_file(fd, size);
      } else {
        read_file(fd, size);
      }
    }
    ::close(fd);
  }
  ~FontFileBytes() {
    if (data_) ::munmap(data_, size_);
  }
  FontFileBytes(const FontFileBytes&) = delete;
  FontFileBytes& operator=(const FontFileBytes&) = delete;

  bool held() const { return data_ != nullptr; }

  // A new stream over the bytes for TTF_OpenFontIndexRW.
  SDL_RWops* stream() const { return held() ? SDL_RWFromConstMem(data_, static_cast<int>(size_)) : nullptr; }

 private:
  void map_file(int fd, std::size_t size) {
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) return;
    data_ = data;
    size_ = size;
  }

  void read_file(int fd, std::size_t size) {
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (data == MAP_FAILED) return;
    if (read_fully(fd, static_cast<char*>(data), size) != size) {
      ::munmap(data, size);
      return;
    }
    data_ = data;
    size_ = size;
  }

  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// ---------------------------------------------------------------- registry

struct OpenFont {
  FontPtr font;
  Face face;
};

class FontRegistry {
 public:
  const OpenFont* family_font(const std::string& family, int size, bool bold) {
    size = std::max(size, 1);
    const auto key = std::make_tuple(family, size, bold);
    if (const auto it = family_fonts_.find(key); it != family_fonts_.end()) return it->second;
    for (const std::string& name : {family, std::string("sans-serif")}) {
      const auto& face = family_face(name, bold);
      if (!face) continue;
      if (const OpenFont* font = open(*face, size, bold)) {
        family_fonts_.emplace(key, font);
        return font;
      }
    }
    return nullptr;
  }

  SDL_Surface* render(std::string_view text, const std::string& family, int size, bool bold, SDL_Color colour) {
    if (text.empty()) return nullptr;
    size = std::max(size, 1);
    TextKey key{std::string(text), family, size, bold, colour.r, colour.g, colour.b};
    if (SDL_Surface* cached = texts_.find(key)) return cached;
    SurfacePtr drawn = draw(decode_utf8(text), family, size, bold, colour);
    if (!drawn) return nullptr;
    tallest_ratio_ = std::max(tallest_ratio_, static_cast<double>(drawn->h) / size);
    return texts_.insert(std::move(key), std::move(drawn));
  }

  std::size_t cached_texts() const { return texts_.size(); }
  double tallest_ratio() const { return tallest_ratio_; }

 private:
  struct Run {
    const OpenFont* font = nullptr;
    std::string utf8;
  };

  // A colour emoji face is no text face: its one bitmap size dwarfs any line.
  const std::optional<Face>& family_face(const std::string& family, bool bold) {
    const auto key = std::make_pair(family, bold);
    if (const auto it = family_faces_.find(key); it != family_faces_.end()) return it->second;
    std::optional<Face> face = match_face(family, bold, std::nullopt, std::nullopt);
    if (face && face->colour) {
      face = match_face(family, bold, false, std::nullopt);
      if (face && face->colour) face.reset();
    }
    return family_faces_.emplace(key, std::move(face)).first->second;
  }

  const std::optional<Face>& character_face(const std::string& family, bool bold, char32_t cp, bool emoji) {
    const auto key = std::make_tuple(family, bold, cp, emoji);
    if (const auto it = character_faces_.find(key); it != character_faces_.end()) return it->second;
    auto face = match_face(family, bold, emoji ? std::optional<bool>(true) : std::nullopt, cp);
    return character_faces_.emplace(key, std::move(face)).first->second;
  }

  const OpenFont* open(const Face& face, int size, bool bold) {
    const bool embolden = bold && !face.bold && !face.colour;
    // A bitmap face opens at its own strike whatever the size asked.
    const int open_size = face.fixed_size ? 0 : size;
    const auto key = std::make_tuple(face.file, face.index, open_size, embolden);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return &it->second;
    const FontFileBytes& bytes = file_bytes(face.file);
    // TTF_OpenFontIndexRW closes the stream, even when it fails.
    FontPtr font(bytes.held() ? TTF_OpenFontIndexRW(bytes.stream(), 1, open_size, face.index)
                              : TTF_OpenFontIndex(face.file.c_str(), open_size, face.index));
    if (!font) return nullptr;
    if (embolden) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    return &fonts_.emplace(key, OpenFont{std::move(font), face}).first->second;
  }

  // The file's bytes, read once (none held for a large file or one that
  // could not be read: its sizes open the file itself).
  const FontFileBytes& file_bytes(const std::string& file) {
    auto it = files_.find(file);
    if (it == files_.end()) it = files_.emplace(file, std::make_unique<FontFileBytes>(file)).first;
    return *it->second;
  }

  static bool provides(const OpenFont* font, char32_t cp) {
    return font && TTF_GlyphIsProvided32(font->font.get(), cp) != 0;
  }

  const OpenFont* font_for(char32_t cp, bool emoji, const OpenFont* text, const std::string& family, int size,
                           bool bold) {
    if (emoji) {
      if (const auto& face = character_face(family, bold, cp, true)) {
        if (const OpenFont* font = open(*face, size, bold); provides(font, cp)) return font;
      }
    }
    if (provides(text, cp)) return text;
    if (const auto& face = character_face(family, bold, cp, false)) {
      if (const OpenFont* font = open(*face, size, bold); provides(font, cp)) return font;
    }
    return text;  // its missing-glyph box
  }

  std::vector<Run> split_runs(const std::u32string& text, const OpenFont* base, const std::string& family, int size,
                              bool bold) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char32_t cp = text[i];
      if (invisible(cp)) continue;
      if (joins_previous(cp)) {
        if (!runs.empty()) utf8::append(runs.back().utf8, cp);
        continue;
      }
      const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
      const bool emoji = next == EMOJI_SELECTOR || (next != TEXT_SELECTOR && prefers_emoji(cp));
      const OpenFont* font = font_for(cp, emoji, base, family, size, bold);
      if (runs.empty() || runs.back().font != font) runs.push_back(Run{font, {}});
      utf8::append(runs.back().utf8, cp);
    }
    return runs;
  }

  static SurfacePtr drawn_run(TTF_Font* font, const std::string& utf8, SDL_Color ink) {
    SurfacePtr drawn(TTF_RenderUTF8_Blended(font, utf8.c_str(), ink));
    if (drawn && drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
      drawn.reset(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    return drawn;
  }

  // A run of a bitmap face drawn at its one size and resampled to the line's
  // height. Emoji in colour look the same in any ink (the glyphs of a colour
  // face are colour bitmaps), so the shadow of a name and the name itself,
  // or the same emoji in other texts, share one image; it is kept and copied
  // out.
  SurfacePtr rescaled_run(const OpenFont& font, const std::string& utf8, int line_height, SDL_Color ink) {
    const Uint32 ink_key = font.face.colour ? 0 : (Uint32{ink.r} << 16 | Uint32{ink.g} << 8 | ink.b);
    auto key = std::make_tuple(&font, utf8, line_height, ink_key);
    auto it = rescaled_runs_.find(key);
    if (it == rescaled_runs_.end()) {
      SurfacePtr drawn = drawn_run(font.font.get(), utf8, ink);
      if (!drawn) return nullptr;
      const double scale = static_cast<double>(line_height) / TTF_FontHeight(font.font.get());
      const int w = std::max(1, static_cast<int>(std::lround(drawn->w * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(drawn->h * scale)));
      drawn = resample(drawn.get(), w, h);
      if (!drawn) return nullptr;
      if (rescaled_runs_.size() >= kRescaledRunCapacity) rescaled_runs_.clear();
      it = rescaled_runs_.emplace(std::move(key), std::move(drawn)).first;
    }
    return SurfacePtr(SDL_DuplicateSurface(it->second.get()));
  }

  SurfacePtr draw(const std::u32string& text, const std::string& family, int size, bool bold, SDL_Color colour) {
    const OpenFont* base = family_font(family, size, bold);
    if (!base) return nullptr;
    const int line_height = TTF_FontHeight(base->font.get());
    const SDL_Color ink{colour.r, colour.g, colour.b, 255};

    struct Piece {
      SurfacePtr surface;
      int top;  // relative to the baseline
    };
    std::vector<Piece> pieces;
    for (const Run& run : split_runs(text, base, family, size, bold)) {
      TTF_Font* font = run.font->font.get();
      const int height = TTF_FontHeight(font);
      const bool rescaled = run.font->face.fixed_size && height > 0 && height != line_height;
      SurfacePtr drawn = rescaled ? rescaled_run(*run.font, run.utf8, line_height, ink) : drawn_run(font, run.utf8, ink);
      if (!drawn) continue;
      const double scale = rescaled ? static_cast<double>(line_height) / height : 1.0;
      const int top = -static_cast<int>(std::lround(TTF_FontAscent(font) * scale));
      pieces.push_back(Piece{std::move(drawn), top});
    }
    if (pieces.empty()) return nullptr;
    if (pieces.size() == 1) {
      SDL_SetSurfaceBlendMode(pieces.front().surface.get(), SDL_BLENDMODE_BLEND);
      return std::move(pieces.front().surface);
    }

    int width = 0;
    int top = 0;
    int bottom = 0;
    for (const Piece& p : pieces) {
      width += p.surface->w;
      top = std::min(top, p.top);
      bottom = std::max(bottom, p.top + p.surface->h);
    }
    SurfacePtr line = make_alpha_surface(width, bottom - top);
    if (!line) return nullptr;
    int x = 0;
    for (const Piece& p : pieces) {
      // Side by side without overlap: a straight copy keeps the alpha exact.
      SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_NONE);
      SDL_Rect at{x, p.top - top, p.surface->w, p.surface->h};
      SDL_BlitSurface(p.surface.get(), nullptr, line.get(), &at);
      x += p.surface->w;
    }
    return line;
  }

  std::map<std::pair<std::string, bool>, std::optional<Face>> family_faces_;
  std::map<std::tuple<std::string, bool, char32_t, bool>, std::optional<Face>> character_faces_;
  // Declared before the fonts, which read them, so that they outlive them.
  std::map<std::string, std::unique_ptr<FontFileBytes>> files_;
  std::map<std::tuple<std::string, int, int, bool>, OpenFont> fonts_;
  std::map<std::tuple<std::string, int, bool>, const OpenFont*> family_fonts_;
  static constexpr std::size_t kRescaledRunCapacity = 256;
  std::map<std::tuple<const OpenFont*, std::string, int, Uint32>, SurfacePtr> rescaled_runs_;
  TextCache texts_;
  double tallest_ratio_ = 0.0;  // of a drawn line's height to its size
};

// Deliberately not a static object: its fonts must close before TTF_Quit,
// which shutdown_fonts guarantees and an exit-time destructor would not.
FontRegistry* registry = nullptr;

FontRegistry& fonts() {
  if (!registry) registry = new FontRegistry();
  return *registry;
}

}  // namespace

TTF_Font* get_font(const std::string& family, int size, bool bold) {
  const OpenFont* font = fonts().family_font(family, size, bold);
  return font ? font->font.get() : nullptr;
}

SDL_Surface* render_text(std::string_view text, const std::string& family, int size, bool bold, SDL_Color colour) {
  return fonts().render(text, family, size, bold, colour);
}

std::size_t cached_text_count() { return registry ? registry->cached_texts() : 0; }

int tallest_line(int size) {
  const double drawn = registry ? registry->tallest_ratio() : 0.0;
  return static_cast<int>(std::ceil(std::max(4.0, drawn) * std::max(size, 1))) + 2;
}

void begin_font_lookup() {
  KeptMatches& k = load_kept();
  // Kept answers that still hold need no fontconfig, unless a lookup misses.
  if (k.from_file || k.fontconfig) return;
  std::future<FontconfigRead>& reading = fontconfig_reading();
  if (reading.valid()) return;
  try {
    reading = std::async(std::launch::async, read_fontconfig);
  } catch (const std::system_error&) {
    // No thread to spare: the first lookup reads fontconfig itself.
  }
}

void shutdown_fonts() {
  KeptMatches& k = kept();
  if (std::future<FontconfigRead>& reading = fontconfig_reading(); reading.valid()) await_fontconfig(k);
  delete registry;
  registry = nullptr;
  // Not being able to write the file only means asking fontconfig next time.
  if (k.changed && k.file) write_font_matches(*k.file, k.matches);
  const bool fontconfig_read = k.fontconfig.has_value();
  k = KeptMatches{};
  if (fontconfig_read) FcFini();
}

}  // namespace veltrix::ui
