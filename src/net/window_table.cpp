/*
 * Keeps a host session around the window's match on a listening endpoint. serve() pumps it without
 * waiting, and the window calls it repeatedly. A network error sets failed_ for good, and then
 * neither serve nor the destructor touches the endpoint again.
 */
#include "src/net/window_table.hpp"

#include "src/net/enet_transport.hpp"

namespace veltrix::net {

WindowTable::WindowTable(const HeadlessHost& table, Match& match, std::unique_ptr<EnetEndpoint> endpoint)
    : session_(seat_plans(table.lineup, false), host_options(table), match), endpoint_(std::move(endpoint)) {
  // The address text is built once, from the local address and the port actually bound.
  const std::uint32_t ipv4 = local_ipv4();
  address_ = "Host " + dotted_ipv4(ipv4) + ":" + std::to_string(endpoint_->port()) + " \u00B7 code " +
             join_code(ipv4, endpoint_->port());
}

std::variant<std::unique_ptr<WindowTable>, std::string> WindowTable::open(const HeadlessHost& table, Match& match) {
  try {
    return std::unique_ptr<WindowTable>(new WindowTable(table, match, listen_for(table)));
  } catch (const NetError& error) {
    return std::string(error.what());
  }
}

WindowTable::~WindowTable() {
  if (failed_) return;
  try {
    // A pending close is queued only for a game still running, and one pump with a flush tries to
    // deliver it.
    if (!session_.over()) session_.closing(HostSession::HOST_CLOSED);
    pump(session_, *endpoint_, steady_millis(), 0);
    endpoint_->flush();
  } catch (const NetError&) {
    // Closing anyway.
  }
}

bool WindowTable::serve() {
  if (failed_) return false;
  try {
    pump(session_, *endpoint_, steady_millis(), 0);
  } catch (const NetError&) {
    failed_ = true;
  }
  return !failed_;
}

namespace {

// What one seat's card says, from a view of the table.
std::string note_of(const StateView& state, const SeatView& shown) {
  // Only a remote seat whose player is not connected gets a note.
  if (shown.kind != SeatKind::REMOTE || shown.connected) return {};
  if (!state.started) return "open";
  if (shown.away_seconds == 0) return shown.standin ? "away \u00B7 cpu" : "";
  const int seconds = shown.away_seconds;
  // Example: 87 seconds gives "away 1:27"; 5 seconds gives "away 0:05".
  return "away " + std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60);
}

}  // namespace

std::vector<std::string> WindowTable::seat_notes() const {
  const StateView state = session_.state(steady_millis());
  std::vector<std::string> notes;
  notes.reserve(state.seats.size());
  for (const SeatView& shown : state.seats) notes.push_back(note_of(state, shown));
  return notes;
}

std::string WindowTable::seat_note(int seat) const {
  std::vector<std::string> notes = seat_notes();
  // Out-of-range seats, negative ones included, give an empty note.
  if (seat < 0 || seat >= static_cast<int>(notes.size())) return {};
  return std::move(notes[static_cast<std::size_t>(seat)]);
}

std::uint16_t WindowTable::port() const { return endpoint_->port(); }

}  // namespace veltrix::net
