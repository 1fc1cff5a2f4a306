// Preloaded into veltrix-console by the transcript tests: gettimeofday returns
// the microsecond values listed in VELTRIX_PIN_MICROS ("000001,123456,...") in
// turn, starting again from the first when the list is used up; the seconds
// come from the real clock. Without the variable the real clock shows through.
// When VELTRIX_PIN_REPORT names a file, the number of readings taken is
// written there at exit, so a test can tell that its list was used exactly.
//
// Built without the sanitizers and using only the C library: it is loaded
// before the program and must not depend on anything the program sets up.

#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int MAX_PINS = 4096;

long pins[MAX_PINS];
int pin_count = -1;  // -1 until the list is read
long readings = 0;

void read_pins() {
  pin_count = 0;
  const char* text = getenv("VELTRIX_PIN_MICROS");
  if (text == nullptr) return;
  while (*text != '\0' && pin_count < MAX_PINS) {
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    if (end == text) break;
    pins[pin_count++] = value % 1000000;
    text = *end == ',' ? end + 1 : end;
  }
}

using gettimeofday_fn = int (*)(struct timeval*, void*);

gettimeofday_fn real_gettimeofday() {
  static gettimeofday_fn real = nullptr;
  if (real == nullptr) real = reinterpret_cast<gettimeofday_fn>(dlsym(RTLD_NEXT, "gettimeofday"));
  return real;
}

void write_number(int fd, long n) {
  char digits[24];
  int length = 0;
  do {
    digits[sizeof digits - 1 - length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && length < 23);
  if (write(fd, digits + sizeof digits - length, static_cast<size_t>(length)) < 0) return;
  if (write(fd, "\n", 1) < 0) return;
}

__attribute__((destructor)) void report_readings() {
  const char* path = getenv("VELTRIX_PIN_REPORT");
  if (path == nullptr || *path == '\0') return;
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  write_number(fd, readings);
  close(fd);
}

}  // namespace

extern "C" int gettimeofday(struct timeval* __restrict tv, void* __restrict tz) noexcept {
  const int result = real_gettimeofday()(tv, tz);
  if (pin_count < 0) read_pins();
  if (pin_count > 0 && result == 0) {
    tv->tv_usec = static_cast<suseconds_t>(pins[readings % pin_count]);
    ++readings;
  }
  return result;
}
