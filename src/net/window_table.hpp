#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "src/net/headless_host.hpp"
#include "src/net/host_session.hpp"

namespace veltrix::net {

class EnetEndpoint;

// A table hosted by a window: the window's match is the game, and this keeps
// the network around it. Named seats are the window's own, `remote` seats
// wait for whoever joins, computer seats are the window's to play.
class WindowTable {
 public:
  // Listens on the table's port; the reason when it cannot.
  static std::variant<std::unique_ptr<WindowTable>, std::string> open(const HeadlessHost& table, Match& match);
  // Tells the remote players the host has left, unless their game is over.
  ~WindowTable();
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;

  // Takes what the network brought without waiting, moves the table's time
  // on and sends the answers; false once the network has failed.
  bool serve();
  HostSession& session() { return session_; }
  const HostSession& session() const { return session_; }
  // "Host 192.168.1.20:47000 · code 3Z000-03D4H": what players join with.
  const std::string& address() const { return address_; }
  // What each seat's card says of its remote player, by seat: "open" while
  // nobody has joined, "away 0:27" while a dropped player may still return,
  // "away · cpu" while a computer stands in, empty otherwise.
  std::vector<std::string> seat_notes() const;
  // One seat's note from seat_notes(); empty for a seat the table lacks.
  std::string seat_note(int seat) const;
  std::uint16_t port() const;

 private:
  WindowTable(const HeadlessHost& table, Match& match, std::unique_ptr<EnetEndpoint> endpoint);

  HostSession session_;
  std::unique_ptr<EnetEndpoint> endpoint_;
  std::string address_;
  bool failed_ = false;
};

}  // namespace veltrix::net
