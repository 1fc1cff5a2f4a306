#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace veltrix {

// Reads from fd until `n` bytes are in `into` or the file ends (interrupted
// reads are retried): the count read, or none on a read error.
std::optional<std::size_t> read_fully(int fd, char* into, std::size_t n);

// The whole of a regular file no larger than `most` bytes. The file is opened
// first and then asked what it is, so that what is read is what was checked;
// a pipe is opened without waiting for a writer and then refused.
std::optional<std::string> small_file(const std::filesystem::path& path, std::size_t most);

}  // namespace veltrix
