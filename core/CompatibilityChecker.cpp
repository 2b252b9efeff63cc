#include "core/CompatibilityChecker.h"

namespace velvane::CompatibilityChecker {

CompatibilityResult evaluate(const CompatibilitySignals& signals) {
    return CompatibilityResult{
        .osSupported = signals.osMajorVersion >= minimumMajorVersion,
        .hasCamera = signals.hasCamera,
        .hasMicrophone = signals.hasMicrophone,
        .videoAppNames = signals.videoAppNames,
    };
}

}  // namespace velvane::CompatibilityChecker
