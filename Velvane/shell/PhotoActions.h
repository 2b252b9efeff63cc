#pragma once

#include <QByteArray>

#include "Velvane/panel/CameraControl.h"
#include "Velvane/shell/SaveDialog.h"
#include "platform/Clock.h"

namespace velvane {

// What the panel's photo buttons do with the photo the camera took: put it on the clipboard, or
// save it where the user chooses. Either drops the photo from the camera once it is taken care of.
class PhotoActions {
  public:
    PhotoActions(CameraControl& camera, SaveDialog& saveDialog, Clock& clock);

    void copyPhoto();
    void saveCapturedPhoto();

  private:
    void savePhoto(QByteArray data);

    CameraControl& camera_;
    SaveDialog& saveDialog_;
    Clock& clock_;
};

}  // namespace velvane
