/*
 * Checks that OutputFile replaces a file whole or not at all. Bytes pass through open, write and
 * commit by way of a temporary file in the target's folder, and the old content has to survive
 * whenever commit is refused. The tests build their starting state with plain system calls in the
 * fixture's folder, then compare contents, modes and the full list of names there, so that a
 * temporary left behind shows up as a name too many. The list also shows that refusing a FIFO,
 * socket or link changes nothing, and a count of open descriptors shows that no ending leaks one.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/OutputFile.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for the test, removed afterwards.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart. Clearing the folder
        // first matters when a killed run with the same id left its files there, as they would
        // appear in Names().
        m_folder = fs::temp_directory_path() / ("zarvex-output-file-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string In(const std::string& name) const { return (m_folder / name).string(); }

    static void Write(const std::string& path, const std::string& text, mode_t mode = 0644)
    {
        // The stream is a temporary object, flushed and closed at the end of this statement, so
        // the text is on file before anything else looks at it.
        std::ofstream(path, std::ios::binary) << text;
        // The umask has already cut the mode the stream created the file with, so the wanted bits
        // are set outright.
        chmod(path.c_str(), mode);
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that is missing reads as an empty string, not as a failure: only the comparison
        // with the expected text tells.
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static mode_t Mode(const std::string& path)
    {
        // lstat looks at a link itself and not at what it points to, which the S_IFLNK case needs.
        // If it fails, the zeroed struct gives a mode that matches no file type.
        struct stat info{};
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode;
    }
    // Every name in the folder, its sub-folders' too, as paths below it.
    std::set<std::string> Names(const std::string& below = "") const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder / below)) {
            const std::string name = (fs::path(below) / entry.path().filename()).string();
            names.insert(name);
            // The entry's own type decides, so a link to a folder is listed but never entered.
            // Below `links`, an entry `chart.png` is listed as `links/chart.png`.
            if (entry.symlink_status().type() == fs::file_type::directory)
                names.merge(Names(name));
        }
        return names;
    }

    fs::path m_folder;
};

// How many descriptors the process has open now.
std::size_t OpenDescriptors()
{
    // The count includes the descriptor that the iterator itself holds on the listed folder. That
    // is the same at each call, so two counts can be compared, but one alone is not the exact
    // number.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Check and open must both refuse a target that exists but is no regular file, whether named
// directly or through a link, and neither may replace it or leave a temporary beside it.
TEST_F(OutputFileTest, RefusesWhatIsNoRegularFileAndLeavesItAsItWas)
{
    ASSERT_EQ(mkfifo(In("fifo.png").c_str(), 0644), 0);
    fs::create_directories(In("folder.png"));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = In("socket.png");
    // strcpy below does not check lengths. The path must be strictly shorter than the array to
    // leave room for its closing null, which a long temporary folder could prevent.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind is what creates the socket's name in the folder. The name outlives close(sock), so the
    // two lists of names still agree at the end.
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A device of the test's own, where it may make one: a fault here must not reach the
    // system's /dev/null.
    const bool device = geteuid() == 0 && mknod(In("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    // The link is made even when there is no device; it then points to nothing and its case is
    // skipped.
    fs::create_symlink(In("device"), In("null.png"));
    fs::create_symlink("fifo.png", In("to-fifo.png"));
    // Two links that name each other can never be resolved, and the system reports ELOOP.
    fs::create_symlink("loop-b.png", In("loop-a.png"));
    fs::create_symlink("loop-a.png", In("loop-b.png"));
    const std::set<std::string> before = Names();

    struct Case {
        std::string name;
        // The reason expected after the path in the message; an empty one skips the case.
        std::string says;
        std::string path;  // what must keep its type
        mode_t type;
    };
    const Case cases[] = {
        {"fifo.png", "it is a FIFO, not a regular file", In("fifo.png"), S_IFIFO},
        {"folder.png", "it is a folder", In("folder.png"), S_IFDIR},
        {"socket.png", "it is a socket, not a regular file", socketPath, S_IFSOCK},
        {"null.png",
         device ? "it links to '" + In("device") + "', a character device, not a regular file"
                : std::string(),
         In("device"), S_IFCHR},
        {"to-fifo.png", "it links to '" + In("fifo.png") + "', a FIFO, not a regular file",
         In("fifo.png"), S_IFIFO},
        {"loop-a.png", std::strerror(ELOOP), In("loop-a.png"), S_IFLNK},
    };
    for (const Case& c : cases) {
        if (c.says.empty())
            continue;  // no device without the right to make one
        std::string error;
        OutputFile file;
        EXPECT_FALSE(OutputFile::Check(In(c.name), error)) << c.name;
        EXPECT_FALSE(file.open(In(c.name), error)) << c.name;
        // The message names the path as it was given, and for a link the reason then names the
        // target it leads to.
        EXPECT_EQ(error, "cannot write '" + In(c.name) + "': " + c.says);
        // For a link to a FIFO or device, `path` is the target, so this would catch the target
        // having been swapped for a regular file.
        EXPECT_EQ(Mode(c.path) & S_IFMT, c.type) << c.name;
    }
    close(sock);
    EXPECT_EQ(Names(), before);
}

TEST_F(OutputFileTest, ALinkIsFollowedAndItsTargetReplacedWithItsPermissions)
{
    // The link and its target in different folders, the link relative, as links are made.
    fs::create_directories(In("links"));
    fs::create_directories(In("files"));
    // Mode 0600 differs from what a new file gets under the umask below, so the two rules for
    // permissions cannot be confused.
    Write(In("files/chart.png"), "old", 0600);
    fs::create_symlink("../files/chart.png", In("links/chart.png"));
    fs::create_symlink("../files/new.png", In("links/new.png"));
    fs::create_symlink("new.png", In("links/via.png"));  // a chain of two, to nothing yet

    // The umask 027 takes write from the group and everything from others, so 0666 becomes 0640.
    // It belongs to the whole process, hence the old value is kept.
    const mode_t mask = umask(027);
    for (const std::string name : {"chart.png", "via.png"}) {
        std::string error;
        OutputFile file;
        ASSERT_TRUE(file.open(In("links/" + name), error)) << error;
        // The temporary has to be in the target's folder, as a rename replaces a file in one step
        // only within a file system. Paths are compared by their parts and not by what they lead
        // to, so the expected one keeps the `..` from the link's text.
        EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), fs::path(In("links/../files")));
        // Each file's content is the name of the link it was written through, which tells the two
        // apart: `files/new.png` ends up holding "via.png".
        ASSERT_TRUE(file.write(name.data(), name.size(), error)) << error;
        ASSERT_TRUE(file.commit(error, false)) << error;
    }
    umask(mask);

    EXPECT_EQ(fs::read_symlink(In("links/chart.png")), "../files/chart.png");
    EXPECT_EQ(Read(In("files/chart.png")), "chart.png");
    EXPECT_EQ(Mode(In("files/chart.png")) & 07777, 0600u);  // a private file stays private
    EXPECT_EQ(Read(In("files/new.png")), "via.png");
    EXPECT_EQ(Mode(In("files/new.png")) & 07777, 0640u);  // a new one: 0666 less the umask
    EXPECT_EQ(Names(), (std::set<std::string>{"files", "files/chart.png", "files/new.png", "links",
                                              "links/chart.png", "links/new.png", "links/via.png"}));
}

TEST_F(OutputFileTest, TheLongestNameAFolderTakesWorks)
{
    // 251 + 4 = 255 bytes, the longest name common Linux file systems take. A temporary named by
    // adding to the final name would be too long here.
    const std::string name = std::string(251, 'n') + ".png";
    std::string error;
    OutputFile file;
    ASSERT_TRUE(file.open(In(name), error)) << error;
    ASSERT_TRUE(file.write("png", 3, error)) << error;
    ASSERT_TRUE(file.commit(error)) << error;
    EXPECT_EQ(Read(In(name)), "png");
}

TEST_F(OutputFileTest, AnIncompleteFileIsNeverPutInPlace)
{
    Write(In("old.png"), "old");
    std::string error;
    {
        // Nothing written (a program that wrote the temporary, and wrote nothing).
        OutputFile file;
        ASSERT_TRUE(file.open(In("old.png"), error)) << error;
        EXPECT_FALSE(file.commit(error));
        EXPECT_EQ(error, "could not write '" + In("old.png") + "': nothing was written to it");
    }
    {
        // A write cut short, as on a full disk: here a file size limit the system enforces
        // by a short write and then an error, the signal it also sends being ignored.
        struct sigaction ignore{}, previous{};
        // The default action of SIGXFSZ would end the whole test process.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit limit{}, small{};
        getrlimit(RLIMIT_FSIZE, &limit);
        small = limit;
        // Only the soft limit is lowered. An unprivileged process could not raise the hard one
        // again afterwards.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        // With 5000 bytes against a limit of 1000, the file can take the first 1000 and the next
        // attempt fails with EFBIG.
        const std::string bytes(5000, 'x');
        OutputFile file;
        // The results are only noted here and checked after the limit and the signal are restored,
        // because a failing ASSERT leaves the function at once.
        const bool opened = file.open(In("old.png"), error);
        const bool written = opened && file.write(bytes.data(), bytes.size(), error);
        setrlimit(RLIMIT_FSIZE, &limit);
        sigaction(SIGXFSZ, &previous, nullptr);
        ASSERT_TRUE(opened) << error;
        EXPECT_FALSE(written);
        EXPECT_EQ(error, "could not write '" + In("old.png") + "': " + std::strerror(EFBIG));
        // Part of the bytes may be in the temporary by now, so commit has to remember the failed
        // write and not merely see that the file is not empty.
        EXPECT_FALSE(file.commit(error));
    }
    EXPECT_EQ(Read(In("old.png")), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"old.png"});
}

TEST_F(OutputFileTest, AMovedFolderKeepsNothingBehind)
{
    fs::create_directories(In("before"));
    std::string error;
    {
        OutputFile file;
        ASSERT_TRUE(file.open(In("before/lost.png"), error)) << error;
        // The object is still open here and is destroyed at the end of the block, after the
        // rename. A temporary remembered by its full path would be sought under `before` and stay
        // behind in `moved`.
        fs::rename(In("before"), In("moved"));
    }
    EXPECT_EQ(Names(), std::set<std::string>{"moved"});
    {
        // Finished in a moved folder, the file is where the folder is.
        OutputFile file;
        ASSERT_TRUE(file.open(In("moved/kept.png"), error)) << error;
        ASSERT_TRUE(file.write("png", 3, error)) << error;
        fs::rename(In("moved"), In("again"));
        ASSERT_TRUE(file.commit(error)) << error;
    }
    EXPECT_EQ(Names(), (std::set<std::string>{"again", "again/kept.png"}));
}

}  // namespace

TEST_F(OutputFileTest, EveryDescriptorItOpensIsClosedHoweverItEnds)
{
    // A tool that writes many files (a frame sequence, a film's frames) runs out of
    // descriptors if any end leaks one: the file's or its folder's.
    Write(In("old.png"), "old");
    const std::size_t before = OpenDescriptors();
    std::string error;
    const std::string bytes = "new";
    // One way for an OutputFile to end, run on a file just opened. The lambdas capture nothing, so
    // they convert to plain function pointers and get all they need as arguments.
    struct End {
        const char* name;
        void (*run)(OutputFile&, const std::string&, std::string&);
    };
    const End ends[] = {
        {"committed", [](OutputFile& f, const std::string& b, std::string& e) {
             EXPECT_TRUE(f.write(b.data(), b.size(), e)) << e;
             EXPECT_TRUE(f.commit(e)) << e;
         }},
        {"commit refused (nothing written)",
         [](OutputFile& f, const std::string&, std::string& e) { EXPECT_FALSE(f.commit(e)); }},
        {"discarded", [](OutputFile& f, const std::string&, std::string&) { f.discard(); }},
        {"dropped", [](OutputFile&, const std::string&, std::string&) {}},
    };
    for (const End& end : ends) {
        {
            OutputFile file;
            ASSERT_TRUE(file.open(In("old.png"), error)) << end.name << ": " << error;
            end.run(file, bytes, error);
            // A dropped file is still open at this point and closes only with its object. After a
            // commit, a refused commit or a discard the descriptors must be back already, without
            // waiting for the destructor.
            if (std::string(end.name) != "dropped") {
                EXPECT_EQ(OpenDescriptors(), before) << end.name;
            }
        }
        EXPECT_EQ(OpenDescriptors(), before) << end.name << ", once the object is gone";
    }
    EXPECT_TRUE(OutputFile::Check(In("old.png"), error)) << error;
    EXPECT_EQ(OpenDescriptors(), before) << "after Check";
    EXPECT_EQ(Names(), std::set<std::string>{"old.png"});
}
