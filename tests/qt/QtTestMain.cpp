// Window tests need a QApplication; listing them (as the build does) needs no display.
#include <QApplication>

#include <gtest/gtest.h>

#include "tests/support/LeakCheck.h"
#include "tests/support/MessageBoxSinkCheck.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    testsupport::CheckMessageBoxSinks();
    QApplication app(argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::CheckLeaksNow();
    return status;
}
