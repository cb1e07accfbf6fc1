/*
 * Checks how an output path is judged by its name and folder. OutputPathProblem must give nothing
 * for a usable path and a message for a wrong ending or a missing folder, while LowerCaseExtension
 * must find the ending and lower its case. The fixture lays out real files and folders, since the
 * answer depends on what exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/OutputPath.h"

namespace {

// A fresh folder for the test, removed afterwards, holding a folder "sub" and a file "file.png".
class OutputPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("zarvex-output-path-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "sub");
        std::filesystem::create_directories(m_folder / "folder.png");
        // An existing file serves twice: as an output that may be replaced, and as a path part
        // that is no folder.
        std::ofstream(m_folder / "file.png") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string In(const std::string& name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

TEST_F(OutputPathTest, ExtensionsInAnyCaseInAnExistingFolder)
{
    // A folder of a good name passes: opening it as the file refuses it, as every output.
    for (const std::string& path : {In("chart.png"), In("sub/chart.SVG"), In("file.png"),
                                    In("sub/../Chart.Png"), In("folder.png")}) {
        EXPECT_EQ(OutputPathProblem("--plot", path, {".png", ".svg"}), std::nullopt) << path;
    }
    EXPECT_EQ(LowerCaseExtension("a/b.PnG"), ".png");
    // The dot belongs to the folder's name, so the file has no extension.
    EXPECT_EQ(LowerCaseExtension("dir.d/name"), "");
    EXPECT_EQ(LowerCaseExtension(".png"), "");  // a hidden file's name, not an extension
}

TEST_F(OutputPathTest, RefusesWhatCannotBecomeTheFile)
{
    struct Case {
        std::string path;
        // Text the message must contain, either all of it or a telling part.
        std::string mentions;
    };
    const Case cases[] = {
        {In("chart.jpg"),
         "--plot needs a file name ending in .png or .svg, not '" + In("chart.jpg") + "'"},
        {In("chart"), "ending in .png or .svg"},
        {In("chart.png.txt"), "ending in .png or .svg"},
        {In(".png"), "ending in .png or .svg"},
        {In("missing/chart.png"), "there is no folder '" + In("missing") + "'"},
        {In("file.png/chart.png"), "there is no folder"},
    };
    for (const Case& c : cases) {
        const auto problem = OutputPathProblem("--plot", c.path, {".png", ".svg"});
        // This has to end the test on failure, as the next line dereferences the result.
        ASSERT_TRUE(problem) << c.path << " was accepted";
        EXPECT_NE(problem->find(c.mentions), std::string::npos) << c.path << ": " << *problem;
    }
}

}  // namespace
