// Fuzzes the host with a hostile spectator: whatever messages it sends, the
// game goes on exactly as without it, and the host answers with messages a
// client can read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "src/net/host_session.hpp"

namespace {

using namespace veltrix::net;

void expect_readable(HostSession& host) {
  for (const Outgoing& out : host.take_outbox()) {
    if (!decode_host(out.bytes).message) std::abort();
  }
  host.take_removals();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veltrix::SeededDigits digits(1);
  HostOptions options;
  options.rounds = 2;
  HostSession host({{SeatKind::REMOTE, "Ann"}, {SeatKind::COMPUTER, "CPU 1"}}, options, digits);
  host.connected(1, 0);
  host.received(1, encode(ClientMessage{Hello{"Ann"}}), 0);
  host.tick(0);
  host.connected(2, 0);
  expect_readable(host);
  const std::size_t events = host.events().size();
  const StateView state = host.state(0);

  // Each message: one length byte, then that many bytes; the time moves on
  // a little between them.
  Millis now = 0;
  std::span<const std::uint8_t> rest(data, size);
  while (!rest.empty()) {
    const std::size_t length = std::min<std::size_t>(rest[0], rest.size() - 1);
    host.received(2, rest.subspan(1, length), now);
    rest = rest.subspan(1 + length);
    now += 7;
    expect_readable(host);
    if (host.events().size() != events) std::abort();
  }
  // Nothing but the spectator's connection changed the state.
  StateView after = host.state(0);
  if (after.at != state.at || after.seats != state.seats || after.state != state.state) std::abort();
  return 0;
}
