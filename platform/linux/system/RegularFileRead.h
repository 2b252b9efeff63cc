#pragma once

#include <optional>
#include <string>

namespace velvane {

// What reading a file that someone else may have replaced gave.
struct RegularFileRead {
    enum class Refusal {
        none,
        // It cannot be opened (it does not exist, or may not be read).
        unopened,
        // A FIFO, a device, a socket or a folder.
        notRegular,
        // Over the reader's limit, before or while it was read.
        tooLarge,
        unreadable,
    };

    // The file's bytes; none when it was refused.
    std::optional<std::string> bytes;
    Refusal refusal = Refusal::none;
};

}  // namespace velvane
