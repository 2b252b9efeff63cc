#pragma once

#include <string_view>

// Which scene graph draws the Qt Quick windows. Where OpenGL is rasterized in software, Qt
// Quick's own software scene graph draws the same views at a fraction of the cost (no shader
// compilation, no blending in a software rasterizer); real GPUs keep OpenGL.
namespace velvane::SceneGraphBackend {

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasterizer.
bool isSoftwareRenderer(std::string_view glRenderer);

// Makes the choice once, before the first Qt Quick window; later calls do nothing. A backend
// the user chose through Qt's environment variables is left as it is.
void chooseOnce();

// Whether chooseOnce() picked the software scene graph.
bool usesSoftware();

}  // namespace velvane::SceneGraphBackend
