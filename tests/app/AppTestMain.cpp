// The shell's tests need a QApplication (listing them, as the build does, needs none), and a
// home of their own: settings written by a test must never reach the user's, nor those of
// the program a test starts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/DisplayConnection.h"
#include "tests/support/LeakCheck.h"
#include "tests/support/MessageBoxSinkCheck.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    testsupport::CheckMessageBoxSinks();

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zarvex-app-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const std::string root = home.path().toStdString();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);

    // Held until the end, after the application is gone: the program a test starts, Qt here
    // and each xdotool call then always find the display there.
    const testsupport::DisplayConnection display;
    if (display.Failed()) {
        std::fprintf(stderr, "%s\n", display.Error().c_str());
        return 1;
    }
#ifdef APP_TESTS_FROM_OUTSIDE
    // Tests that drive the program from outside open no window of their own.
    QCoreApplication app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
    const int status = RUN_ALL_TESTS();
    testsupport::CheckLeaksNow();
    return status;
}
