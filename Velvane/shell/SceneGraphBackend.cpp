#include "Velvane/shell/SceneGraphBackend.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace velvane::SceneGraphBackend {

namespace {

bool softwareChosen = false;

std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool userChoseBackend() {
    return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
           qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

// Mesa's own switch to its software rasterizer.
bool softwareForced() {
    const QByteArray value = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    return !value.isEmpty() && value != "0" && value.toLower() != "false";
}

// The renderer of a context made on an offscreen surface; empty when none can be made.
std::string probeRenderer() {
    QOpenGLContext context;
    if (!context.create()) {
        return {};
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        return {};
    }
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::string renderer = name != nullptr ? std::string(name) : std::string();
    context.doneCurrent();
    return renderer;
}

}  // namespace

bool isSoftwareRenderer(std::string_view glRenderer) {
    // No renderer at all: Qt Quick could not draw with OpenGL either.
    if (glRenderer.empty()) {
        return true;
    }
    static constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe",
                                                                  "software rasterizer", "swrast"};
    const std::string lower = lowercase(glRenderer);
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

void chooseOnce() {
    static const bool chosen = [] {
        if (userChoseBackend()) {
            return false;
        }
        if (softwareForced() || isSoftwareRenderer(probeRenderer())) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }
        return false;
    }();
    softwareChosen = chosen;
}

bool usesSoftware() {
    return softwareChosen;
}

}  // namespace velvane::SceneGraphBackend
