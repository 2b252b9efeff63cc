#pragma once

#include <memory>
#include <vector>

#include <unistd.h>

#include "Velvane/privacy/FixEverything.h"
#include "Velvane/privacy/SystemAppHiding.h"
#include "core/HideEngine.h"
#include "platform/linux/wayland/CompositorWorkspace.h"
#include "tests/support/fakes/InMemoryDefaultsDatabase.h"
#include "tests/support/fakes/RecordingProcessRunner.h"

namespace velvane::testing {

// Privacy mode as the application runs it over a real compositor's windows: Fix Everything and
// the hide engine over SystemAppHiding over the compositor workspace, with the preferences in
// memory. `CompositorFixture` starts the compositor and offers its window list as `windows`.
template <typename CompositorFixture>
class CompositorPrivacyModeTest : public CompositorFixture {
  protected:
    // Debian's entry for xterm and a private application that is an xterm of a class of its
    // own (xterm -class VelXTerm: WM_CLASS instance "xterm"), installed in every compositor
    // test: the window belongs to VelXTerm whatever the compositor makes of it.
    static constexpr const char* privateXtermID = "VelXTerm";
    static constexpr const char* privateXtermEntry = "Name=VelXTerm\nStartupWMClass=VelXTerm\n";
    static constexpr const char* debianXtermID = "debian-xterm";
    static constexpr const char* debianXtermEntry = "Name=XTerm\nStartupWMClass=XTerm\n";

    void SetUp() override {
        CompositorFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) {
            return;
        }
        writeDesktopEntries();
        workspace = std::make_unique<CompositorWorkspace>(*this->windows, ::getpid());
        hiding = std::make_unique<SystemAppHiding>(*workspace);
        engine = std::make_unique<HideEngine>(*hiding);
    }

    void TearDown() override {
        engine.reset();
        hiding.reset();
        workspace.reset();
        CompositorFixture::TearDown();
    }

    // The private applications' entries, written before the workspace first reads them.
    virtual void writeDesktopEntries() {}

    void fixEverything(const std::vector<TargetApp>& targets) {
        Preferences preferences;
        preferences.targetApps = targets;
        store.save(preferences);
        FixEverything::run(*engine, store, desktop);
    }

    InMemoryDefaultsDatabase defaults;
    PreferencesStore store{defaults};
    InMemoryDefaultsDatabase desktopState;
    RecordingProcessRunner runner;
    const DesktopContext desktop{runner, DesktopEnvironment::other, desktopState, "/nonexistent"};
    std::unique_ptr<CompositorWorkspace> workspace;
    std::unique_ptr<SystemAppHiding> hiding;
    std::unique_ptr<HideEngine> engine;
};

}  // namespace velvane::testing
