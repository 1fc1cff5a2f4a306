// Fuzzes the network message decoders: any bytes are either refused with a
// reason or give a message that writes back to the same bytes and reads back
// the same (one message, one form).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "src/net/protocol.hpp"

namespace {

template <class Message>
void check(const veltrix::net::Decoded<Message>& decoded, std::span<const std::uint8_t> bytes) {
  if (!decoded.message) {
    if (decoded.error.empty()) std::abort();
    return;
  }
  const veltrix::net::Bytes again = veltrix::net::encode(*decoded.message);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  check(veltrix::net::decode_client(bytes), bytes);
  check(veltrix::net::decode_host(bytes), bytes);
  return 0;
}
