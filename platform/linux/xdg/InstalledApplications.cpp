#include "platform/linux/xdg/InstalledApplications.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/linux/xdg/XdgDirectories.h"

namespace velvane::InstalledApplications {

namespace {

constexpr std::string_view kExtension = ".desktop";
constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

std::string_view dataDirs() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    return value == nullptr || *value == '\0' ? kDefaultDataDirs : std::string_view(value);
}

// The desktop entries directly inside `folder`, sorted by file name.
std::vector<std::filesystem::path> entryFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        std::error_code statError;
        if (name.size() > kExtension.size() && name.ends_with(kExtension) &&
            !entries->is_directory(statError)) {
            files.push_back(entries->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<std::filesystem::path> folders() {
    std::vector<std::filesystem::path> result;
    std::string_view remaining = dataDirs();
    while (true) {
        const auto colon = remaining.find(':');
        const std::filesystem::path base(remaining.substr(0, colon));
        if (base.is_absolute()) {
            result.push_back(base / "applications");
        }
        if (colon == std::string_view::npos) {
            break;
        }
        remaining.remove_prefix(colon + 1);
    }
    result.push_back(XdgDirectories::dataHome() / "applications");
    return result;
}

std::vector<std::filesystem::path> entryFiles(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> result;
    for (const auto& folder : folders) {
        auto files = entryFilesIn(folder);
        result.insert(result.end(), files.begin(), files.end());
    }
    return result;
}

std::vector<DesktopEntryFile> read(const std::vector<std::filesystem::path>& files) {
    std::vector<DesktopEntryFile> result;
    for (const auto& file : files) {
        if (auto entry = DesktopEntry::read(file)) {
            std::string id = file.filename().string();
            id.resize(id.size() - kExtension.size());
            result.push_back({std::move(id), file, std::move(*entry)});
        }
    }
    return result;
}

std::vector<DesktopEntryFile> scan(const std::vector<std::filesystem::path>& folders) {
    return read(entryFiles(folders));
}

std::vector<InstalledApplication> shown(const std::vector<DesktopEntryFile>& files,
                                        const DesktopEntryLocale& locale) {
    std::vector<InstalledApplication> result;
    for (const auto& file : files) {
        if (file.isShown()) {
            result.push_back({file.id, file.entry.localizedName(locale), file.entry.icon,
                              file.location.string()});
        }
    }
    return result;
}

}  // namespace velvane::InstalledApplications
