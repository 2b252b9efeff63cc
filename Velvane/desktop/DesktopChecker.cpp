#include "Velvane/desktop/DesktopChecker.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <system_error>

#include "Velvane/desktop/DesktopController.h"

namespace velvane::DesktopChecker {

Report check(const DesktopContext& context) {
    const bool hidden = DesktopController::iconsHidden(context);
    return {.fileCount = visibleEntryCount(context.desktopFolder), .iconsHidden = hidden};
}

int visibleEntryCount(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    int count = 0;
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (!entry->path().filename().string().starts_with('.')) {
            ++count;
        }
    }
    return error ? 0 : count;
}

// The pool thread touches only the promise; the watcher lives on the receiver's thread and, as
// its child, goes with it, so a completion never runs after the receiver is gone.
void requestAccess(const DesktopContext& context, QObject* receiver,
                   std::function<void()> completion) {
    auto listed = std::make_shared<QPromise<void>>();
    auto* watcher = new QFutureWatcher<void>(receiver);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, watcher,
                     [watcher, completion = std::move(completion)] {
                         watcher->deleteLater();
                         if (completion) {
                             completion();
                         }
                     });
    watcher->setFuture(listed->future());
    QThreadPool::globalInstance()->start([listed, folder = context.desktopFolder] {
        listed->start();
        visibleEntryCount(folder);
        listed->finish();
    });
}

}  // namespace velvane::DesktopChecker
