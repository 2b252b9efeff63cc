#include "platform/linux/xdg/DesktopEntry.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <fstream>
#include <sstream>

#include "platform/linux/xdg/DesktopEntryParser.h"

namespace velvane {

namespace {

bool isUtf8(std::string_view text) {
    // Stateless, so that a sequence cut off at the end counts as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text));
    return !decoder.hasError();
}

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

std::optional<DesktopEntry> DesktopEntry::read(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    return parse(contents.str());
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
