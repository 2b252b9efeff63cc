#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Velvane/shell/StatusImage.h"
#include "Velvane/shell/StatusItemEvent.h"
#include "Velvane/shell/StatusMenuEntry.h"

namespace velvane {

// The application's icon in the panel's tray.
class StatusItem {
  public:
    // Told of every left and right click; none when the click carried no event.
    using ClickHandler = std::function<void(std::optional<StatusItemEvent>)>;

    virtual ~StatusItem() = default;

    // Puts the item into the tray; clicks go to `onClick` from then on.
    virtual void create(ClickHandler onClick) = 0;
    // Whether the item can be clicked at all.
    virtual bool hasButton() const = 0;
    virtual void setImage(const StatusImage& image) = 0;
    // Shows the menu at the item and returns once it has closed, after any chosen entry ran.
    virtual void popUpMenu(const std::vector<StatusMenuEntry>& entries) = 0;
};

}  // namespace velvane
