#include "core/EmbarrassmentScoreEngine.h"

#include <algorithm>

namespace velvane {

namespace {

constexpr int kMaximumScore = 100;

// 25 for the first visible application and 10 for each further one, up to five of them.
int privateAppPoints(int visiblePrivateApps) {
    if (visiblePrivateApps < 1) {
        return 0;
    }
    return 25 + 10 * (std::min(visiblePrivateApps, 5) - 1);
}

int pointsIf(bool condition, int points) {
    return condition ? points : 0;
}

}  // namespace

ScoreResult EmbarrassmentScoreEngine::evaluate(const ScoreInput& input) const {
    const int sum = privateAppPoints(input.visiblePrivateApps) + pointsIf(input.finderVisible, 20) +
                    pointsIf(input.desktopFiles, 15) + pointsIf(input.notificationsMayAppear, 20) +
                    pointsIf(input.micWorking == false, 10) +
                    pointsIf(input.cameraAvailable == false, 10) +
                    pointsIf(!input.privacyModeActive, 10);
    return ScoreResult{std::min(sum, kMaximumScore), risk(sum)};
}

RiskLevel EmbarrassmentScoreEngine::risk(int sum) {
    if (sum < 21) {
        return RiskLevel::low;
    }
    if (sum < 51) {
        return RiskLevel::medium;
    }
    if (sum < 81) {
        return RiskLevel::high;
    }
    return RiskLevel::veryHigh;
}

}  // namespace velvane
