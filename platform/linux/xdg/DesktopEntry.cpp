#include "platform/linux/xdg/DesktopEntry.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include "platform/linux/system/RegularFile.h"
#include "platform/linux/xdg/DesktopEntryParser.h"
#include "platform/linux/xdg/DesktopEntryRead.h"

namespace velvane {

namespace {

bool isUtf8(std::string_view text) {
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text));
    return !decoder.hasError();
}

constexpr const char* kNotRegular = "no es un archivo regular";
constexpr const char* kTooLarge = "ocupa más de 1 MiB";
static_assert(DesktopEntry::maximumFileSize == 1024 * 1024, "the log text names the limit");

}  // namespace

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text) {
    if (!isUtf8(text)) {
        return std::nullopt;
    }
    DesktopEntryParser parser;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        parser.line(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parser.result();
}

DesktopEntryRead DesktopEntry::readFile(const std::filesystem::path& file) {
    const RegularFileRead read = RegularFile::read(file, maximumFileSize);
    switch (read.refusal) {
        case RegularFileRead::Refusal::none:
            return {.entry = parse(*read.bytes), .skipped = {}};
        case RegularFileRead::Refusal::notRegular:
            return {.entry = std::nullopt, .skipped = kNotRegular};
        case RegularFileRead::Refusal::tooLarge:
            return {.entry = std::nullopt, .skipped = kTooLarge};
        case RegularFileRead::Refusal::unopened:
        case RegularFileRead::Refusal::unreadable:
            break;
    }
    return {};
}

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file) {
    return readFile(file).entry;
}

std::string DesktopEntry::localizedName(const DesktopEntryLocale& locale) const {
    for (const std::string& suffix : locale.candidates()) {
        if (const auto found = names.find(suffix); found != names.end()) {
            return found->second;
        }
    }
    const auto unlocalized = names.find("");
    return unlocalized == names.end() ? std::string() : unlocalized->second;
}

}  // namespace velvane
