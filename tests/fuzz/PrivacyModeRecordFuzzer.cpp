// Any stored privacy-mode document decodes to a record or to nothing, never crashes, and a
// record that decodes survives encoding and a second decoding unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/PrivacyModeRecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace codec = velvane::PrivacyModeRecordCodec;
    const auto record = codec::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!record) {
        return 0;
    }
    const auto document = codec::encode(*record);
    if (!document || codec::decode(*document) != record) {
        std::abort();
    }
    return 0;
}
