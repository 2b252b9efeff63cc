#include "Velvane/desktop/DesktopController.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>
#include <utility>

#include "Velvane/desktop/DesktopIconsBackend.h"

namespace velvane::DesktopController {

namespace {

// The child's standard output as text; none when it wrote bytes that are not UTF-8.
std::optional<QString> utf8Text(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(QByteArrayView(bytes));
    return decoder.hasError() ? std::nullopt : std::optional<QString>(std::move(text));
}

void run(const DesktopContext& context, const DesktopCommand& command) {
    context.processRunner.run(command.executable, command.arguments);
}

bool reportsUnset(const ProcessResult& result, const DesktopIconsBackend& backend) {
    return backend.unsetMessageMark && result.exitStatus == 1 &&
           result.standardError.find(*backend.unsetMessageMark) != std::string::npos;
}

ProcessResult query(const DesktopContext& context, const DesktopIconsBackend& backend) {
    return context.processRunner.run(backend.query.executable, backend.query.arguments);
}

// What the query printed, trimmed, whatever its exit status; none when it could not be started,
// was ended for running too long or printed bytes that are not UTF-8.
std::optional<std::string> printedValue(const ProcessResult& result) {
    if (!result.launched || result.timedOut) {
        return std::nullopt;
    }
    const std::optional<QString> text = utf8Text(result.standardOutput);
    return text ? std::optional(text->trimmed().toStdString()) : std::nullopt;
}

// What the setting holds, trimmed; an empty text where it reports having no value of its own.
// None when the query gave no answer: it could not be started, was ended for running too long,
// crashed, failed otherwise, or printed nothing or bytes that are not UTF-8.
std::optional<std::string> answeredValue(const ProcessResult& result,
                                         const DesktopIconsBackend& backend) {
    if (reportsUnset(result, backend)) {
        return std::string();
    }
    std::optional<std::string> value = printedValue(result);
    if (result.exitStatus != 0 || !value || value->empty()) {
        return std::nullopt;
    }
    return value;
}

// A value read while the icons are already hidden is never kept: it would make showing them
// write the hidden value back. Nor does a query without an answer replace what is kept.
void keepShownValue(const DesktopContext& context, const DesktopIconsBackend& backend) {
    if (!backend.restore) {
        return;
    }
    const std::optional<std::string> value = answeredValue(query(context, backend), backend);
    if (value && *value != backend.hiddenValue) {
        context.state.set(backend.savedValueKey, *value);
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
    return backend && printedValue(query(context, *backend)) == std::optional(backend->hiddenValue);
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
