#pragma once

#include <memory>
#include <mutex>

#include "platform/AudioFile.h"
#include "tests/support/fakes/FakeRecording.h"

namespace velvane::testing {

// An audio file that leaves an empty file at its location, so that its removal shows, and
// counts what is written into a record the fake input keeps.
class FakeAudioFile : public AudioFile {
  public:
    FakeAudioFile(std::shared_ptr<FakeRecording> recording, std::shared_ptr<std::mutex> mutex);
    FakeAudioFile(const FakeAudioFile&) = delete;
    FakeAudioFile& operator=(const FakeAudioFile&) = delete;
    ~FakeAudioFile() override;

    std::optional<AudioError> write(const AudioBuffer& buffer) override;

  private:
    std::shared_ptr<FakeRecording> recording_;
    std::shared_ptr<std::mutex> mutex_;
};

}  // namespace velvane::testing
