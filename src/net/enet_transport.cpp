/*
 * Wraps one ENet host in EnetEndpoint. Peers are told apart by a PeerId stored in ENet's per-peer
 * data pointer. service turns ENet events into NetEvents and folds ENet's traffic counters into
 * running totals, and send builds one reliable packet that all its recipients share. A
 * process-wide table of loss settings, guarded by a mutex, lets an ENet intercept callback drop a
 * chosen share of incoming datagrams. pump joins an endpoint to a HostSession: events go in, the
 * session ticks, then the outbox and the removals go out, then a flush.
 */
#include "src/net/enet_transport.hpp"

#include <enet/enet.h>
#include <netdb.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <random>

namespace veltrix::net {

namespace {

// ENet is set up once for the process and lives until it ends.
void initialise() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() != 0) throw NetError("ENet could not be initialised");
  });
}

// The loss of each endpoint that asked for one, by ENet host.
struct Loss {
  double share = 0;
  std::mt19937 random;
};
std::mutex losses_lock;
std::map<ENetHost*, Loss> losses;

// ENet calls the intercept for each datagram it receives: a return of 1 marks the datagram as
// handled, so it is dropped, and 0 lets it through. With a share of 0.25, a uniform draw from 0 to
// 1 that falls below 0.25 drops roughly one datagram in four.
int ENET_CALLBACK drop_some(ENetHost* host, ENetEvent*) {
  const std::lock_guard<std::mutex> lock(losses_lock);
  const auto found = losses.find(host);
  if (found == losses.end()) return 0;
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  return chance(found->second.random) < found->second.share ? 1 : 0;
}

// The id is kept in the pointer value itself, and a null data pointer means no id has been given.
PeerId id_of(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

ENetAddress address_of(const std::string& host, std::uint16_t port) {
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) throw NetError("cannot find the host '" + host + "'");
  address.port = port;
  return address;
}

}  // namespace

EnetEndpoint::EnetEndpoint(ENetHost* host) : host_(host) {}

EnetEndpoint::~EnetEndpoint() {
  {
    const std::lock_guard<std::mutex> lock(losses_lock);
    losses.erase(host_);
  }
  // Peers still connected learn of it at once; what is queued is dropped.
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    if (host_->peers[i].state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_now(&host_->peers[i], 0);
  }
  enet_host_destroy(host_);
}

std::unique_ptr<EnetEndpoint> EnetEndpoint::listen(const std::string& bind, std::uint16_t port, std::size_t peers,
                                                   std::size_t max_packet) {
  initialise();
  const ENetAddress address = address_of(bind, port);
  // One channel, with no bandwidth limits in either direction.
  ENetHost* host = enet_host_create(&address, peers, 1, 0, 0);
  if (host == nullptr) throw NetError("cannot listen on port " + std::to_string(port) + " (is it in use?)");
  host->maximumPacketSize = max_packet;
  return std::unique_ptr<EnetEndpoint>(new EnetEndpoint(host));
}

std::unique_ptr<EnetEndpoint> EnetEndpoint::connect(const std::string& name, std::uint16_t port, std::size_t max_packet) {
  initialise();
  ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (host == nullptr) throw NetError("cannot open a network connection");
  // The host is wrapped before the address lookup, so a NetError thrown below still destroys it
  // through the destructor.
  std::unique_ptr<EnetEndpoint> endpoint(new EnetEndpoint(host));
  host->maximumPacketSize = max_packet;
  const ENetAddress address = address_of(name, port);
  ENetPeer* peer = enet_host_connect(host, &address, 1, 0);
  if (peer == nullptr) throw NetError("cannot connect to " + name);
  // The one peer gets SERVER at once and next_id_ starts past it, so the later CONNECT event keeps
  // that id.
  peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(SERVER));
  endpoint->next_id_ = SERVER + 1;
  return endpoint;
}

std::uint16_t EnetEndpoint::port() const {
  ENetAddress address{};
  if (enet_socket_get_address(host_->socket, &address) != 0) return 0;
  return address.port;
}

std::vector<NetEvent> EnetEndpoint::service(int timeout_ms) {
  std::vector<NetEvent> events;
  ENetEvent event;
  // A negative timeout counts as 0, which only looks and does not wait.
  int result = enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(0, timeout_ms)));
  while (result > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // An incoming peer gets the next id when it connects; the client's outgoing peer already
        // has SERVER.
        if (event.peer->data == nullptr) event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(next_id_++));
        events.push_back({NetEvent::Kind::CONNECTED, id_of(event.peer), {}});
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        events.push_back({NetEvent::Kind::RECEIVED, id_of(event.peer),
                          Bytes(event.packet->data, event.packet->data + event.packet->dataLength)});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        events.push_back({NetEvent::Kind::DISCONNECTED, id_of(event.peer), {}});
        // Clearing data makes find skip this peer, whose slot ENet can reuse for a new connection.
        event.peer->data = nullptr;
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    // check_events takes any further queued events without waiting.
    result = enet_host_check_events(host_, &event);
  }
  if (result < 0) throw NetError("the network failed");
  // ENet's counters are emptied after each read, so each byte is added to the totals only once.
  sent_ += host_->totalSentData;
  received_ += host_->totalReceivedData;
  host_->totalSentData = 0;
  host_->totalReceivedData = 0;
  return events;
}

ENetPeer* EnetEndpoint::find(PeerId id) const {
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* peer = &host_->peers[i];
    if (peer->data != nullptr && id_of(peer) == id) return peer;
  }
  return nullptr;
}

void EnetEndpoint::send(const std::vector<PeerId>& to, const Bytes& bytes) {
  if (to.empty()) return;
  // One packet serves every recipient, and ENet counts each peer that holds it.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (packet == nullptr) throw NetError("out of memory for a packet");
  for (const PeerId id : to) {
    if (ENetPeer* peer = find(id); peer != nullptr && peer->state == ENET_PEER_STATE_CONNECTED) {
      // A peer that cannot queue the packet is disconnected once what is already queued for it has
      // gone.
      if (enet_peer_send(peer, 0, packet) != 0) enet_peer_disconnect_later(peer, 0);
    }
  }
  // A packet that no peer took is ours to free.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetEndpoint::disconnect(PeerId id) {
  if (ENetPeer* peer = find(id)) enet_peer_disconnect_later(peer, 0);
}

void EnetEndpoint::flush() { enet_host_flush(host_); }

void EnetEndpoint::drop_incoming(double share, std::uint32_t seed) {
  const std::lock_guard<std::mutex> lock(losses_lock);
  // Calling this again replaces both the share and the random sequence.
  losses[host_] = Loss{share, std::mt19937(seed)};
  host_->intercept = drop_some;
}

std::uint64_t EnetEndpoint::bytes_sent() {
  sent_ += host_->totalSentData;
  host_->totalSentData = 0;
  return sent_;
}

std::uint64_t EnetEndpoint::bytes_received() {
  received_ += host_->totalReceivedData;
  host_->totalReceivedData = 0;
  return received_;
}

std::size_t pump(HostSession& session, EnetEndpoint& endpoint, Millis now, int timeout_ms) {
  for (NetEvent& event : endpoint.service(timeout_ms)) {
    switch (event.kind) {
      case NetEvent::Kind::CONNECTED: session.connected(event.peer, now); break;
      case NetEvent::Kind::RECEIVED: session.received(event.peer, event.data, now); break;
      case NetEvent::Kind::DISCONNECTED: session.disconnected(event.peer, now); break;
    }
  }
  session.tick(now);
  std::size_t payload = 0;
  for (const Outgoing& out : session.take_outbox()) {
    // Counted once for each recipient: 100 bytes sent to 3 peers adds 300.
    payload += out.bytes.size() * out.to.size();
    endpoint.send(out.to, out.bytes);
  }
  // Removals come after the outbox, so a removed peer's last messages, its refusal and its Ended,
  // are queued before the disconnect, which waits for them.
  for (const PeerId peer : session.take_removals()) endpoint.disconnect(peer);
  endpoint.flush();
  return payload;
}

std::uint32_t local_ipv4() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) == 0) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) == 0) {
      std::uint32_t best = 0;
      for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        // The address is put in host order so its top byte is the first octet, which lets
        // 127.x.x.x addresses be skipped.
        const std::uint32_t ip = ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
        if ((ip >> 24) != 127) {
          best = ip;
          break;
        }
      }
      freeaddrinfo(found);
      if (best != 0) return best;
    }
  }
  return 0x7F000001;
}

}  // namespace veltrix::net
