#include "tests/support/fakes/FakeAudioPlayer.h"

namespace velvane::testing {

FakeAudioPlayer::FakeAudioPlayer(std::filesystem::path location,
                                 std::function<void(FakeAudioPlayer*)> onDestroyed)
    : location_(std::move(location)), onDestroyed_(std::move(onDestroyed)) {}

FakeAudioPlayer::~FakeAudioPlayer() {
    onDestroyed_(this);
}

bool FakeAudioPlayer::prepareToPlay() {
    prepared_ = true;
    return true;
}

bool FakeAudioPlayer::play() {
    playing_ = true;
    return true;
}

void FakeAudioPlayer::finish(bool successfully) {
    playing_ = false;
    if (handler_) {
        handler_(successfully);
    }
}

}  // namespace velvane::testing
