// The main of every widget test program: one QApplication for the whole run, made before the
// first test and gone after the last. Programs linked with velmora_gui_test_main run on Qt's
// offscreen platform, so they need no display; programs linked with velmora_x11_test_main
// take the platform their environment names (xcb, under Xvfb). Listing the tests, as the
// build does to register them, makes no application at all.
#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
#ifndef VELMORA_TEST_PLATFORM_FROM_ENVIRONMENT
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
