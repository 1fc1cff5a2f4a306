// Fuzzes one turn of the console game: a seating of up to seven players with
// hostile names, given HP and VP, a rolled face, and then whatever lines come
// as answers. The turn either ends with exactly one recorded event or stops
// because the input ended; no rule error escapes, the rules' bounds hold, and
// nothing printed can steer the terminal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "src/configs/constants.hpp"
#include "src/controllers/api.hpp"
#include "src/models/Player.hpp"
#include "src/services/History.hpp"
#include "src/services/TurnResolver.hpp"
#include "src/utils/console_input.hpp"

namespace {

const std::array<std::string_view, 7> NAMES = {"Ann", "2", "", "Ann", "\x1b[2J", "Bo\xff", "Zed"};

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  std::string rest() const { return std::string(reinterpret_cast<const char*>(data_) + at_, size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Each line valid UTF-8 without controls other than its line end.
bool printable(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (lead < 0x80) {
      if ((lead < 0x20 && lead != '\n') || lead == 0x7F) return false;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    if (n == 2 && lead == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace veltrix;
  Bytes bytes(data, size);
  TOTAL_PLAYERS = 7;
  Player::player_arrangement = std::make_shared<PlayerList>();

  const int n = 1 + bytes.next() % 7;
  PlayerList seated;
  for (int i = 0; i < n; ++i) {
    const int hp = bytes.next() % 21;
    const int vp = bytes.next() % 8;
    seated.push_back(
        Player::create(std::string(NAMES[static_cast<std::size_t>(i)]), hp, vp, hp > 0 ? Status::ALIVE : Status::FALLEN));
  }
  // The seats in the order made, whatever the fifth join's shuffle did.
  TurnResolverService::set_participants(seated);
  const PlayerRef& actor = seated[bytes.next() % static_cast<std::size_t>(n)];
  const std::uint8_t face_byte = bytes.next();
  const Face face = actor->is_alive() ? Face{ALL_ACTIVE_FACES[face_byte % 6]} : Face{ALL_FALLEN_FACES[face_byte % 3]};
  if (const std::uint8_t mark = bytes.next() % static_cast<std::uint8_t>(n + 1); mark > 0) {
    actor->last_targetedto = seated[mark - 1]->name;
  }

  HistoryService history;
  Action_service actions(history);
  std::istringstream in(bytes.rest());
  std::ostringstream out;
  TurnResolverService resolver(actions, in, out);

  bool ended = false;
  try {
    resolver.play_turn(actor, face);
  } catch (const InputEnded&) {
    ended = true;
  }
  // Any other exception escapes to libFuzzer, which reports it.

  if (history.history.size() != (ended ? 0u : 1u)) std::abort();
  for (const PlayerRef& p : seated) {
    if (p->hp() < 0 || p->hp() > 20 || p->vp() < 0) std::abort();
    if (p->is_alive() != (p->hp() > 0)) std::abort();
  }
  if (!printable(out.str())) std::abort();

  TurnResolverService::set_participants({});
  Player::player_arrangement = std::make_shared<PlayerList>();
  return 0;
}
