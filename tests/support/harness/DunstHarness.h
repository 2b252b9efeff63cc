#pragma once

#include <QString>
#include <QVariantList>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/harness/ChildProcess.h"
#include "tests/support/harness/DunstNotice.h"
#include "tests/support/harness/TemporaryDirectory.h"

namespace velvane::testing {

// dunst as the notification server of a test, on the display and the session bus of the
// test's environment (an XServerHarness and a SessionBusHarness), with a configuration of its
// own: notices never expire nor stack, a rule's script writes down each one it shows, and its
// context menu is a script that picks the entry the test names, as a user would in dmenu. It is
// driven through its own D-Bus interface, as dunstctl does.
class DunstHarness {
  public:
    static constexpr const char* program = "dunst";

    static bool available() { return programInstalled(program); }

    // Throws std::runtime_error when dunst does not take the notification server's name.
    explicit DunstHarness(const std::string& busAddress);
    DunstHarness(const DunstHarness&) = delete;
    DunstHarness& operator=(const DunstHarness&) = delete;
    ~DunstHarness();

    // Every notice shown so far, in order, replaced ones too.
    std::vector<DunstNotice> shown() const;
    // How many notices are on screen now; none when dunst does not answer.
    unsigned displayedCount();
    // Opens the context menu and picks the entry of this action on the notice with this id.
    // Returns the entries the menu offered, as "#<title> (<summary>) [<id>,<action>]".
    std::vector<std::string> pickFromContextMenu(unsigned id, const std::string& action);
    // A click on the newest notice: its default action.
    void clickNewest();
    void closeNewest();

  private:
    void writeConfiguration() const;
    void waitUntilServing();
    void callDunst(const QString& method, const QVariantList& arguments = {});

    TemporaryDirectory folder_;
    QString connectionName_;
    std::unique_ptr<ChildProcess> dunst_;
};

}  // namespace velvane::testing
