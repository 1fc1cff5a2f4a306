/*
 * Keeps one client's copy of the host's game. receive decodes each host message and checks that
 * events arrive numbered one after another and that a state matches the event count. It then
 * updates the seat, token, event list, state and end. act and my_turn read that copy, so they give
 * nothing until a welcome and a state have been taken.
 */
#include "src/net/client_session.hpp"

namespace veltrix::net {

std::optional<HostMessage> ClientSession::receive(std::span<const std::uint8_t> bytes) {
  Decoded<HostMessage> decoded = decode_host(bytes);
  if (!decoded.message) {
    error_ = decoded.error;
    return std::nullopt;
  }
  HostMessage& message = *decoded.message;
  if (const auto* welcome = std::get_if<Welcome>(&message)) {
    // The host sends the whole game so far after every welcome.
    events_.clear();
    ended_.reset();
    welcomed_ = true;
    seat_ = welcome->seat;
    token_ = welcome->token;
  } else if (const auto* event = std::get_if<Event>(&message)) {
    // Events are numbered from 1: with 3 events held, only event 4 is taken, and a refused one
    // leaves the held events unchanged.
    if (event->at != events_.size() + 1) {
      error_ = "event " + std::to_string(event->at) + " does not follow event " + std::to_string(events_.size());
      return std::nullopt;
    }
    events_.push_back(*event);
  } else if (const auto* state = std::get_if<StateView>(&message)) {
    // A state's at is the number of events it follows, so it must equal events_.size() exactly.
    if (state->at != events_.size()) {
      error_ = "a state after event " + std::to_string(state->at) + " arrived after event " + std::to_string(events_.size());
      return std::nullopt;
    }
    state_ = *state;
  } else if (const auto* ended = std::get_if<Ended>(&message)) {
    ended_ = *ended;
  }
  return message;
}

std::optional<Bytes> ClientSession::act(const Command& command) const {
  if (seat_ == NO_SEAT || !state_) return std::nullopt;
  return encode(ClientMessage{Act{state_->at, seat_, command}});
}

bool ClientSession::my_turn() const {
  if (seat_ == NO_SEAT || !state_ || !state_->started || ended_) return false;
  if (state_->state == TurnState::GAME_OVER || state_->turn != seat_) return false;
  const auto index = static_cast<std::size_t>(seat_);
  return index < state_->seats.size() && !state_->seats[index].standin;
}

}  // namespace veltrix::net
