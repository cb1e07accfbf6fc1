// Window tests need a QApplication; listing them (as the build does) needs no display.
#include <cstdio>

#include <QApplication>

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
    // Held until after the application is gone, so that the display is there for Qt.
    const testsupport::DisplayConnection display;
    if (display.Failed()) {
        std::fprintf(stderr, "%s\n", display.Error().c_str());
        return 1;
    }
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::CheckLeaksNow();
    return status;
}
