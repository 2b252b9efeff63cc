#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/linux/system/RegularFileRead.h"

namespace velvane::RegularFile {

// Reads a file that another user or program may have put in place: it is opened without
// blocking (a FIFO would otherwise wait for a writer that may never come) and read only when the
// open descriptor is a regular file of at most `limit` bytes, so that it cannot be swapped
// between the check and the read. A file that grows past the limit while it is read is refused.
RegularFileRead read(const std::filesystem::path& file, std::uintmax_t limit);

// The same, from a descriptor already opened (without blocking) for reading.
RegularFileRead readOpen(int fd, std::uintmax_t limit);

}  // namespace velvane::RegularFile
