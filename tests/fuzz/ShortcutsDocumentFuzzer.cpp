// Any shortcuts file decodes to recorded shortcuts or to nothing, never crashes, and what
// decodes survives encoding and a second decoding unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/linux/xdg/ShortcutsDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace document = velvane::ShortcutsDocument;
    const auto shortcuts =
        document::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!shortcuts) {
        return 0;
    }
    const auto encoded = document::encode(*shortcuts);
    if (!encoded || document::decode(*encoded) != shortcuts) {
        std::abort();
    }
    return 0;
}
