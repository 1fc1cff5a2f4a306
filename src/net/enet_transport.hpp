#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/net/host_session.hpp"
#include "src/net/protocol.hpp"

struct _ENetHost;
struct _ENetPeer;

namespace veltrix::net {

class NetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the network did since the last look.
struct NetEvent {
  enum class Kind { CONNECTED, RECEIVED, DISCONNECTED };
  Kind kind = Kind::RECEIVED;
  PeerId peer = 0;
  Bytes data;
};

// A thin wrapper of one ENet host: a listening table or a client's one
// connection. Every message goes reliably on one channel. ENet itself
// refuses packets longer than `max_packet`, both ways, before any decoding;
// the decoders hold each side to its own smaller cap.
class EnetEndpoint {
 public:
  // Listens on `bind` (an address; "0.0.0.0" for every interface) and `port`
  // (0 for any free one; port() tells which).
  static std::unique_ptr<EnetEndpoint> listen(const std::string& bind, std::uint16_t port, std::size_t peers,
                                              std::size_t max_packet);
  // Connects to a host; its peer is SERVER once CONNECTED is reported.
  static std::unique_ptr<EnetEndpoint> connect(const std::string& host, std::uint16_t port, std::size_t max_packet);
  static constexpr PeerId SERVER = 1;

  ~EnetEndpoint();
  EnetEndpoint(const EnetEndpoint&) = delete;
  EnetEndpoint& operator=(const EnetEndpoint&) = delete;

  std::uint16_t port() const;
  // Waits up to `timeout_ms` for the first event, then takes all that are ready.
  std::vector<NetEvent> service(int timeout_ms);
  void send(const std::vector<PeerId>& to, const Bytes& bytes);
  void send(PeerId to, const Bytes& bytes) { send(std::vector<PeerId>{to}, bytes); }
  // Disconnects once what is queued for the peer has gone.
  void disconnect(PeerId peer);
  void flush();
  // Drops this share (0 to 1) of the datagrams that arrive, chosen by `seed`:
  // a lossy network, for tests. ENet's own resending still delivers them.
  void drop_incoming(double share, std::uint32_t seed);
  std::uint64_t bytes_sent();
  std::uint64_t bytes_received();

 private:
  explicit EnetEndpoint(_ENetHost* host);
  _ENetPeer* find(PeerId id) const;

  _ENetHost* host_;
  PeerId next_id_ = 1;
  std::uint64_t sent_ = 0;
  std::uint64_t received_ = 0;
};

// How long a client waits for the host to accept its connection.
inline constexpr Millis CONNECT_MS = 10'000;

// Gives the endpoint's events to the session and the session's answers to the
// endpoint, then moves the session's time on. Returns the message bytes handed
// to the endpoint, counted once for each peer they go to.
std::size_t pump(HostSession& session, EnetEndpoint& endpoint, Millis now, int timeout_ms);

// The host's IPv4 address (host order) for a join code: the first address of
// this machine's name that is not a loopback one, else 127.0.0.1.
std::uint32_t local_ipv4();

}  // namespace veltrix::net
