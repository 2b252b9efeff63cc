#include <gtest/gtest.h>

#include "Velvane/shell/SceneGraphBackend.h"
#include "tests/support/CaseName.h"

namespace velvane {
namespace {

struct RendererCase {
    std::string name;
    std::string renderer;
    bool software;
};

class SceneGraphBackendTest : public ::testing::TestWithParam<RendererCase> {};

TEST_P(SceneGraphBackendTest, SoftwareRasterizersGiveWayToTheSoftwareSceneGraph) {
    EXPECT_EQ(SceneGraphBackend::isSoftwareRenderer(GetParam().renderer), GetParam().software);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, SceneGraphBackendTest,
    ::testing::Values(
        RendererCase{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        RendererCase{"Softpipe", "softpipe", true},
        RendererCase{"OldMesaSoftware", "Software Rasterizer", true},
        RendererCase{"Swrast", "Mesa X11 SWRAST", true}, RendererCase{"NoContext", "", true},
        RendererCase{"IntelGpu", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        RendererCase{"AmdGpu", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        RendererCase{"NvidiaGpu", "NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        RendererCase{"Virgl", "virgl (Mesa Intel(R) Xe Graphics)", false}),
    testing::CaseName());

}  // namespace
}  // namespace velvane
