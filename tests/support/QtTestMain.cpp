// The main function of test programs that need a Qt application object: GUI types such as
// icons need one, and it is made on the offscreen platform unless the test chose another. It is
// a QApplication, as in Velvane itself, whose tray menu is a widget; Qt's own test helpers
// take qApp for one wherever the widgets module is linked.
#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
