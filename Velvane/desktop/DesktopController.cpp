#include "Velvane/desktop/DesktopController.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

#include "Velvane/desktop/DesktopIconsBackend.h"

namespace velvane::DesktopController {

namespace {

// The child's standard output as text; empty when it could not be launched, was ended for
// running too long, or wrote bytes that are not UTF-8. The exit status is not looked at.
QString run(ProcessRunner& runner, const std::string& path,
            const std::vector<std::string>& arguments) {
    const ProcessResult result = runner.run(path, arguments);
    if (!result.launched || result.timedOut) {
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(QByteArrayView(result.standardOutput));
    return decoder.hasError() ? QString() : text;
}

void run(const DesktopContext& context, const DesktopCommand& command) {
    run(context.processRunner, command.executable, command.arguments);
}

std::string currentValue(const DesktopContext& context, const DesktopIconsBackend& backend) {
    return run(context.processRunner, backend.query.executable, backend.query.arguments)
        .trimmed()
        .toStdString();
}

// A value read while the icons are already hidden is never kept: it would make showing them
// write the hidden value back.
void keepShownValue(const DesktopContext& context, const DesktopIconsBackend& backend) {
    if (!backend.restore) {
        return;
    }
    const std::string value = currentValue(context, backend);
    if (value != backend.hiddenValue) {
        context.state.set(backend.savedValueKey, value);
    }
}

// An empty kept value stands for a setting that had no value of its own.
DesktopCommand showCommand(const DesktopContext& context, const DesktopIconsBackend& backend) {
    if (backend.restore) {
        const std::optional<std::string> kept = context.state.data(backend.savedValueKey);
        if (kept && !kept->empty()) {
            return backend.restore->appending(*kept);
        }
    }
    return backend.show;
}

}  // namespace

bool iconsHidden(const DesktopContext& context) {
    const auto backend = DesktopIconsBackend::forDesktop(context.desktop);
    return backend && currentValue(context, *backend) == backend->hiddenValue;
}

void setIconsHidden(bool hidden, const DesktopContext& context) {
    const auto backend = DesktopIconsBackend::forDesktop(context.desktop);
    if (!backend) {
        return;
    }
    if (hidden) {
        keepShownValue(context, *backend);
        run(context, backend->hide);
    } else {
        run(context, showCommand(context, *backend));
    }
    if (backend->restart) {
        run(context, *backend->restart);
    }
}

}  // namespace velvane::DesktopController
