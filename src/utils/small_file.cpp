/*
 * Reads a whole regular file up to a byte limit with POSIX calls. It gives nothing when the file
 * cannot be opened, is not a regular file, fails to read, or holds more than the limit.
 */
#include "src/utils/small_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veltrix {

std::optional<std::size_t> read_fully(int fd, char* into, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const ssize_t count = ::read(fd, into + got, n - got);
    // A read cut short by a signal is retried. A count of 0 means end of file, so got may end up
    // below n.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  return got;
}

std::optional<std::string> small_file(const std::filesystem::path& path, std::size_t most) {
  // O_NONBLOCK keeps open from waiting on a FIFO; fstat then turns such a file away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // One byte over the most tells a file that is too large.
    std::string read(most + 1, '\0');
    if (const std::optional<std::size_t> got = read_fully(fd, read.data(), read.size()); got && *got <= most) {
      read.resize(*got);
      text = std::move(read);
    }
  }
  ::close(fd);
  return text;
}

}  // namespace veltrix
