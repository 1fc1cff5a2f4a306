/*
 * Runs a terminal client for one remote seat. run_console_client connects over ENet and sends the
 * hello, then loops: it hands each received packet to ConsoleClient::on_message and afterwards
 * calls on_input. ConsoleClient feeds messages into a ClientSession and prints the feed and
 * standings. When the session says this seat is to move, it either sends a roll or makes a prompt
 * due, and on_input turns the next typed line into a CHOOSE or PICK command. LineReader polls the
 * input without blocking, so the network keeps being serviced while the player types.
 */
#include "src/net/console_client.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <iostream>

#include "src/configs/constants.hpp"
#include "src/net/client_session.hpp"
#include "src/net/enet_transport.hpp"
#include "src/net/headless_host.hpp"
#include "src/controllers/orchestrator.hpp"
#include "src/services/Rank.hpp"
#include "src/services/TurnResolver.hpp"
#include "src/utils/console_input.hpp"
#include "src/utils/list_form.hpp"

namespace veltrix::net {

namespace {

// Exit statuses: 1 for an unreachable, departed or refusing host, 3 when input ends; a finished
// game returns 0.
constexpr int EXIT_LEFT = 1;
constexpr int EXIT_INPUT_ENDED = 3;

// The words each choice prompt takes, and the options they stand for.
struct ChoiceWord {
  TurnState state;
  const char* word;
  Option option;
};
// CHOICE and BUFF_CHOICE both accept gain_vp but map it to different options, so answer matches on
// the state as well as on the word.
constexpr ChoiceWord CHOICE_WORDS[] = {
    {TurnState::CHOICE, "damage_hp", Option::DMG_6},          {TurnState::CHOICE, "gain_vp", Option::VP_3},
    {TurnState::BUFF_CHOICE, "heal_hp", Option::BUFF_HP},     {TurnState::BUFF_CHOICE, "gain_vp", Option::BUFF_VP},
    {TurnState::CURSE_CHOICE, "damage_hp", Option::CURSE_HP}, {TurnState::CURSE_CHOICE, "steal_vp", Option::CURSE_VP},
};

// Lines of a file descriptor, read as they come without waiting.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next whole line, stripped; none when no whole line has come yet.
  std::optional<std::string> next() {
    fill();
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
  }
  // Input counts as ended only once end of file has been read and every buffered line has been
  // taken.
  bool ended() {
    fill();
    return ended_ && lines_.empty();
  }

 private:
  // One read at most, and none while whole lines wait: endless input (`yes`)
  // cannot keep the client from the network.
  void fill() {
    // Nothing is read while whole lines are still queued, so each call does at most one read.
    if (!ended_ && lines_.empty()) {
      pollfd ready{fd_, POLLIN, 0};
      // A zero timeout makes poll only look; with nothing ready the caller goes straight back to
      // the network.
      if (poll(&ready, 1, 0) <= 0) return;
      char buffer[4096];
      // A read of 0 (end of file) and an error both end the input for good.
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) {
        ended_ = true;
        // A last line without a line end still counts.
        if (!partial_.empty()) lines_.emplace_back(strip(partial_));
        partial_.clear();
        return;
      }
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == '\n') {
          lines_.emplace_back(strip(partial_));
          partial_.clear();
        } else if (partial_.size() < MAX_ANSWER_BYTES) {
          partial_ += buffer[i];
        }
      }
    }
  }

  int fd_;
  std::string partial_;
  std::deque<std::string> lines_;
  bool ended_ = false;
};

// The standings of a state as the console game prints them.
std::vector<RankRecord> records(const StateView& state) {
  // Rows follow state.standings, so rank is the position in that order: if seat 2 is listed first,
  // it becomes rank 1.
  std::vector<RankRecord> rows;
  for (const int seat : state.standings) {
    const SeatView& shown = state.seats[static_cast<std::size_t>(seat)];
    rows.push_back({shown.name, shown.vp, static_cast<int>(rows.size()) + 1, shown.hp});
  }
  return rows;
}

class ConsoleClient {
 public:
  ConsoleClient(ClientSession& session, EnetEndpoint& endpoint, int input_fd, std::ostream& out, std::ostream& err)
      : session_(session), endpoint_(endpoint), input_(input_fd), out_(out), err_(err) {}

  // One message from the host; an exit status once the client is done.
  std::optional<int> on_message(const Bytes& bytes) {
    const std::optional<HostMessage> message = session_.receive(bytes);
    if (!message) {
      err_ << "veltrix-console: the host sent a message that cannot be read: " << escape_text(session_.error())
           << std::endl;
      return EXIT_LEFT;
    }
    if (const auto* welcome = std::get_if<Welcome>(&*message)) {
      if (welcome->seat == NO_SEAT) {
        err_ << "veltrix-console: no seat is open; watching the game." << std::endl;
      } else if (!told_token_) {
        told_token_ = true;
        err_ << "veltrix-console: you play a seat; to take it back after a drop, join again with --token "
             << welcome->token << std::endl;
      }
    } else if (const auto* refusal = std::get_if<Refusal>(&*message)) {
      out_ << escape_text(refusal->text) << '\n';
      // While a sent command awaits the host, a refusal is taken as its answer and the prompt
      // comes back; other refusals are only printed.
      if (waiting_host_) {
        waiting_host_ = false;
        prompt_due_ = true;
      }
    } else if (const auto* event = std::get_if<Event>(&*message)) {
      on_event(*event);
    } else if (const auto* state = std::get_if<StateView>(&*message)) {
      on_state(*state);
    } else if (const auto* ended = std::get_if<Ended>(&*message)) {
      if (ended->reason == EndReason::GAME_OVER) return game_over();
      err_ << "veltrix-console: " << escape_text(ended->text) << std::endl;
      return EXIT_LEFT;
    }
    out_ << std::flush;
    return std::nullopt;
  }

  // Answers the prompt when a line has come; an exit status when input ended.
  std::optional<int> on_input() {
    // The prompt is shown only when one is due and the session still says it is this seat's turn,
    // so a state that moved on in the meantime holds it back.
    if (prompt_due_ && session_.my_turn()) {
      out_ << prompt() << std::flush;
      prompt_due_ = false;
      waiting_input_ = true;
    }
    // Until an answer is awaited the input descriptor is not read at all; typed lines wait in the
    // system.
    if (!waiting_input_) return std::nullopt;
    if (const std::optional<std::string> line = input_.next()) {
      waiting_input_ = false;
      answer(*line);
    } else if (input_.ended()) {
      out_ << std::endl;
      err_ << "veltrix-console: standard input ended; game abandoned." << std::endl;
      return EXIT_INPUT_ENDED;
    }
    return std::nullopt;
  }

 private:
  const std::string& my_name() const { return session_.state()->seats[static_cast<std::size_t>(session_.seat())].name; }

  std::string face_name() const {
    const std::optional<Face> face = face_from_code(session_.state()->face);
    return face ? std::string(display_value(*face)) : std::string();
  }

  std::string prompt() const {
    const StateView& state = *session_.state();
    switch (state.state) {
      case TurnState::CHOICE: return power_move_question(my_name());
      case TurnState::BUFF_CHOICE: return fallen_choice_question(true);
      case TurnState::CURSE_CHOICE: return fallen_choice_question(false);
      default: return target_question(my_name(), face_name());
    }
  }

  void send(const Command& command) {
    // Nothing is sent without a seat and a state; only a command that was actually sent marks the
    // client as waiting for the host's verdict.
    if (const std::optional<Bytes> bytes = session_.act(command)) {
      endpoint_.send(EnetEndpoint::SERVER, *bytes);
      endpoint_.flush();
      waiting_host_ = true;
    }
  }

  void answer(const std::string& line) {
    const StateView& state = *session_.state();
    if (state.state == TurnState::CHOICE || state.state == TurnState::BUFF_CHOICE ||
        state.state == TurnState::CURSE_CHOICE) {
      for (const ChoiceWord& choice : CHOICE_WORDS) {
        if (choice.state == state.state && line == choice.word) {
          return send({CommandKind::CHOOSE, static_cast<int>(choice.option)});
        }
      }
      // An unmatched word brings the prompt back, with a message that names POWER_MOVE for the
      // first kind of choice and the rolled face for the other two.
      return refuse(state.state == TurnState::CHOICE ? std::string("Invalid choice for POWER_MOVE")
                                                     : "Invalid choice for " + face_name());
    }
    // A target: a seat's name first, then its number from 1.
    for (std::size_t i = 0; i < state.seats.size(); ++i) {
      // A name match wins over a number, so a seat named "2" is picked by name before seat number
      // 2.
      if (state.seats[i].name == line) return send({CommandKind::PICK, static_cast<int>(i)});
    }
    // Numbers count from 1, so typing 3 picks seat index 2; numbers outside 1 to the seat count
    // are refused here and never reach the host.
    if (const std::optional<int> number = parse_int_setting(line)) {
      if (*number >= 1 && *number <= static_cast<int>(state.seats.size())) {
        return send({CommandKind::PICK, *number - 1});
      }
      return refuse("That seat cannot be targeted.");
    }
    refuse("Target player " + line + " not found among participants.");
  }

  void refuse(const std::string& why) {
    out_ << escape_text(why) << '\n';
    prompt_due_ = true;
  }

  void on_event(const Event& event) {
    // A new game stops all printing until the next started state prints the introduction.
    if (event.new_game) {
      intro_due_ = true;
      shown_ = false;
      return;
    }
    // The game so far, sent on joining, is summed up by the introduction.
    if (event.turn_ended && shown_) {
      std::vector<std::string> sentence;
      if (!event.sentence.empty()) sentence.push_back(event.sentence);
      // Each ended turn prints one line, built by list_form from the event's sentence when it has
      // one.
      out_ << list_form(sentence) << '\n';
    }
  }

  void on_state(const StateView& state) {
    // A state from before the game starts prints nothing and cannot begin a turn.
    if (!state.started) return;
    if (intro_due_) {
      intro_due_ = false;
      shown_ = true;
      std::vector<std::string> names;
      for (const SeatView& seat : state.seats) names.push_back(seat.name);
      print_game_start(out_, names, records(state));
      print_round_heading(out_, state.round);
      round_ = state.round;
      order_ = state.standings;
    }
    // When the round changes, rankings for the round just finished are printed only if the order
    // changed. The new round's heading follows unless the game is over.
    if (state.round > round_) {
      if (state.standings != order_) {
        print_rankings(out_, round_, records(state));
        order_ = state.standings;
      }
      round_ = state.round;
      if (state.state != TurnState::GAME_OVER) print_round_heading(out_, round_);
    }
    last_ = state;
    // acted_at_ holds the event count of the last state this client acted on. The host also sends
    // states for countdowns and joins, so a repeat for the same moment neither rolls twice nor
    // prompts again.
    if (!session_.my_turn() || state.at == acted_at_) return;
    acted_at_ = state.at;
    waiting_host_ = false;
    // IDLE means the die is still to be rolled, so the roll is sent at once without asking the
    // player.
    if (state.state == TurnState::IDLE) {
      send({CommandKind::ROLL, 0});
    } else {
      prompt_due_ = true;
    }
  }

  int game_over() {
    // A round past max_rounds means the round limit ended the game; otherwise it ended because
    // players fell.
    if (last_ && last_->round > last_->max_rounds) {
      out_ << MAX_ROUNDS_REACHED << std::endl;
    } else {
      out_ << "Game Over! At most one player is left standing." << std::endl;
    }
    return 0;
  }

  ClientSession& session_;
  EnetEndpoint& endpoint_;
  LineReader input_;
  std::ostream& out_;
  std::ostream& err_;
  bool told_token_ = false;
  bool intro_due_ = false;
  bool shown_ = false;  // the introduction is out: events are printed as they come
  bool prompt_due_ = false;
  bool waiting_input_ = false;
  bool waiting_host_ = false;
  int round_ = 1;
  std::vector<int> order_;
  std::optional<StateView> last_;
  // ~0u marks that no state has been acted on yet, since at 0 is a real moment.
  std::uint32_t acted_at_ = ~0u;
};

}  // namespace

int run_console_client(const ConsoleJoin& join, int input_fd, std::ostream& out, std::ostream& err) {
  ClientSession session(join.hello);
  std::unique_ptr<EnetEndpoint> endpoint;
  try {
    endpoint = EnetEndpoint::connect(join.target.host, join.target.port, MAX_HOST_MESSAGE);
    const Millis until = steady_millis() + CONNECT_MS;
    bool connected = false;
    // The service is polled in 50 ms steps until the connection is confirmed or CONNECT_MS has
    // passed.
    while (!connected && steady_millis() < until) {
      for (const NetEvent& event : endpoint->service(50)) {
        if (event.kind == NetEvent::Kind::CONNECTED) connected = true;
      }
    }
    if (!connected) {
      err << "veltrix-console: cannot reach " << join.target.host << ":" << join.target.port << std::endl;
      return EXIT_LEFT;
    }
    endpoint->send(EnetEndpoint::SERVER, session.hello());
    ConsoleClient client(session, *endpoint, input_fd, out, err);
    for (;;) {
      for (const NetEvent& event : endpoint->service(20)) {
        if (event.kind == NetEvent::Kind::DISCONNECTED) {
          err << "veltrix-console: the host has left; the game is over." << std::endl;
          return EXIT_LEFT;
        }
        if (event.kind != NetEvent::Kind::RECEIVED) continue;
        if (const std::optional<int> status = client.on_message(event.data)) {
          // The disconnect is only queued, so one short service gives it the chance to leave
          // before the endpoint is destroyed.
          endpoint->disconnect(EnetEndpoint::SERVER);
          endpoint->service(100);
          return *status;
        }
      }
      // Input is checked after every network pass of up to 20 ms, so a due prompt waits at most
      // about that long.
      if (const std::optional<int> status = client.on_input()) return *status;
    }
  } catch (const NetError& error) {
    err << "veltrix-console: " << error.what() << std::endl;
    return EXIT_LEFT;
  }
}

}  // namespace veltrix::net
