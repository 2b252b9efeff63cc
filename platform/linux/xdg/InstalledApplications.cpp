#include "platform/linux/xdg/InstalledApplications.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/linux/xdg/DesktopEntryRead.h"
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

// Below this many files per thread, starting a thread costs more than it saves.
constexpr std::size_t kFilesPerThread = 128;
constexpr std::size_t kMostThreads = 8;

std::size_t threadCountFor(std::size_t files) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(files / kFilesPerThread, std::size_t{1}, std::min(cores, kMostThreads));
}

// Reads files[i] into reads[i] for every i with i % stride == first.
void readEvery(const std::vector<std::filesystem::path>& files,
               std::vector<DesktopEntryRead>& reads, std::size_t first, std::size_t stride) {
    for (std::size_t i = first; i < files.size(); i += stride) {
        reads[i] = DesktopEntry::readFile(files[i]);
    }
}

std::vector<DesktopEntryRead> readInParallel(const std::vector<std::filesystem::path>& files) {
    std::vector<DesktopEntryRead> reads(files.size());
    const std::size_t threads = threadCountFor(files.size());
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t first = 1; first < threads; ++first) {
        helpers.emplace_back([&, first] { readEvery(files, reads, first, threads); });
    }
    readEvery(files, reads, 0, threads);
    helpers.clear();
    return reads;
}

std::string idOf(const std::filesystem::path& file) {
    std::string id = file.filename().string();
    id.resize(id.size() - kExtension.size());
    return id;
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

DesktopEntryScan readAll(const std::vector<std::filesystem::path>& files) {
    std::vector<DesktopEntryRead> reads = readInParallel(files);
    DesktopEntryScan scan;
    scan.files.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (reads[i].entry) {
            scan.files.push_back({idOf(files[i]), files[i], std::move(*reads[i].entry)});
        } else if (!reads[i].skipped.empty()) {
            scan.skipped.emplace_back(files[i], std::move(reads[i].skipped));
        }
    }
    return scan;
}

std::vector<DesktopEntryFile> read(const std::vector<std::filesystem::path>& files) {
    return readAll(files).files;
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
