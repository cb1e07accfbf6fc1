// The shell's tests need a QApplication (listing them, as the build does, needs none), and a
// home of their own: settings written by a test must never reach the user's.
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zarvex-app-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const std::string root = home.path().toStdString();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
