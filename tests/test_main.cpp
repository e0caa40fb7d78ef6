#include <QGuiApplication>
#include <gtest/gtest.h>

// The main of the logic tests: an application without widgets (fonts and images only).
int main(int argc, char** argv) {
    // Test discovery and CI run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
