#include "tools/zarvex-render/FilmEncoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "tools/common/OptionValues.h"
#include "tools/zarvex-render/RgbFrame.h"

extern char** environ;

namespace {

// Frames handed over and not yet written: enough for the drawing to run ahead of ffmpeg by
// one, few enough to keep memory small at any size.
constexpr std::size_t kFramesInFlight = 2;
constexpr auto kPoll = std::chrono::milliseconds(20);

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& error)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// ffmpeg turns RGB into YUV with the BT.601 matrix in limited range; saying so in the film
// lets a player turn it back with the same matrix instead of guessing (browsers guess
// BT.709 and shift the colours).
const std::vector<std::string> kColourTags = {"-colorspace", "smpte170m", "-color_range", "tv"};

}  // namespace

std::vector<std::string> FfmpegArguments(const FilmSettings& settings, const std::string& path)
{
    std::vector<std::string> args = {
        "ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error",
        "-f", "rawvideo", "-pix_fmt", "bgr24",
        "-video_size", std::to_string(settings.width) + "x" + std::to_string(settings.height),
        "-framerate", settings.fps, "-i", "pipe:0"};
    switch (settings.kind) {
    case OutputKind::Mp4:
        // yuv420p is what browsers and slide programs play; faststart puts the index first
        // so that a browser can start before the whole file is there. The fastest preset,
        // on one thread: the encoder shares the processors with GL drawn in software, and
        // one thread of it still outruns the drawing several times; a mostly black scene
        // costs few bytes even so.
        args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-threads", "1",
                                 "-crf", "20", "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
        args.insert(args.end(), kColourTags.begin(), kColourTags.end());
        args.insert(args.end(), {"-f", "mp4"});
        break;
    case OutputKind::WebM:
        // Constant quality (-b:v 0 with -crf); row threading and cpu-used 4 keep VP9's
        // encoder near the pace of the drawing.
        args.insert(args.end(), {"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-crf", "32",
                                 "-b:v", "0", "-deadline", "good", "-cpu-used", "4",
                                 "-row-mt", "1"});
        args.insert(args.end(), kColourTags.begin(), kColourTags.end());
        args.insert(args.end(), {"-f", "webm"});
        break;
    default:
        // One graph: the palette is made from the whole film, then every frame is mapped to
        // it. 256 colours of the film's own, none kept back for transparency.
        args.insert(args.end(),
                    {"-filter_complex",
                     "[0:v]split[a][b];[a]palettegen=reserve_transparent=0[p];[b][p]paletteuse",
                     "-f", "gif"});
        break;
    }
    // "file:" keeps a name with a colon in it from being read as a protocol.
    args.insert(args.end(), {"-y", "file:" + path});
    return args;
}

FilmEncoder::~FilmEncoder() { abandon(); }

bool FilmEncoder::start(const std::string& path, std::string& error)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("could not make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    // A larger pipe lets a good part of a frame wait there; best effort.
    fcntl(pipeEnds[1], F_SETPIPE_SZ, 1 << 20);
    m_errorFile = memfd_create("ffmpeg-stderr", MFD_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (m_errorFile >= 0)
        posix_spawn_file_actions_adddup2(&actions, m_errorFile, 2);

    // ffmpeg starts with every signal at its default and none blocked, whatever this
    // process ignores or blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::vector<std::string> args = FfmpegArguments(m_settings, path);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const int spawned = posix_spawnp(&m_pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[0]);
    if (spawned != 0) {
        m_pid = -1;
        close(pipeEnds[1]);
        if (spawned == ENOENT)
            error = "ffmpeg not found: films are made by the ffmpeg program, which Debian's "
                    "ffmpeg package provides (apt-get install ffmpeg)";
        else
            error = std::string("could not start ffmpeg: ") + std::strerror(spawned);
        return false;
    }
    m_input = pipeEnds[1];
    m_writer = std::thread([this] { writeFrames(); });
    return true;
}

void FilmEncoder::writeFrames()
{
    // Signals go to the drawing thread; a write to an ffmpeg that has gone fails with EPIPE
    // here instead of ending the process.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::vector<std::uint8_t> bgr;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            break;
        platform::headless::Frame frame = std::move(m_queue.front());
        lock.unlock();
        bgr.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
        CopyRows(frame, bgr.data(), ChannelOrder::Bgr);
        int error = 0;
        const bool written = WriteAll(m_input, bgr.data(), bgr.size(), error);
        lock.lock();
        m_queue.pop_front();
        if (!written) {
            m_writeError = error;
            m_queue.clear();
            break;
        }
        m_changed.notify_all();
    }
    // The end of the input: ffmpeg finishes the film.
    closeInput();
    m_writerDone = true;
    m_changed.notify_all();
}

void FilmEncoder::closeInput()
{
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
}

bool FilmEncoder::addFrame(platform::headless::Frame frame, const std::function<bool()>& stop)
{
    std::unique_lock lock(m_mutex);
    if (m_pid < 0 || m_closing)
        return false;
    while (m_queue.size() >= kFramesInFlight && !m_writerDone) {
        m_changed.wait_for(lock, kPoll);
        if (stop && stop())
            return false;
    }
    if (m_writerDone)
        return false;
    m_queue.push_back(std::move(frame));
    m_changed.notify_all();
    return true;
}

bool FilmEncoder::waitForExit(int& status, const std::function<bool()>& stop)
{
    while (true) {
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return true;
        }
        if (done < 0 && errno != EINTR) {
            m_pid = -1;
            status = -1;
            return true;
        }
        if (stop && stop())
            return false;
        std::this_thread::sleep_for(kPoll);
    }
}

bool FilmEncoder::finish(std::string& error, const std::function<bool()>& stop)
{
    if (m_pid < 0) {
        error = "ffmpeg is not running";
        return false;
    }
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
        while (!m_writerDone) {
            m_changed.wait_for(lock, kPoll);
            if (stop && stop()) {
                lock.unlock();
                abandon();
                error = "interrupted";
                return false;
            }
        }
    }
    m_writer.join();

    int status = 0;
    if (!waitForExit(status, stop)) {
        abandon();
        error = "interrupted";
        return false;
    }
    const bool exitedWell = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exitedWell && m_writeError == 0)
        return true;

    const std::string line = lastErrorLine();
    if (!line.empty())
        error = "ffmpeg failed: " + line;
    else if (status >= 0 && WIFSIGNALED(status))
        error = std::string("ffmpeg was ended by signal ") + std::to_string(WTERMSIG(status)) +
                " (" + strsignal(WTERMSIG(status)) + ")";
    else if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        error = "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status));
    else
        error = std::string("could not feed ffmpeg: ") + std::strerror(m_writeError);
    return false;
}

void FilmEncoder::abandon()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    if (m_writer.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            m_changed.notify_all();
        }
        // With ffmpeg gone, a write under way fails at once.
        m_writer.join();
    }
    closeInput();
    if (m_errorFile >= 0) {
        close(m_errorFile);
        m_errorFile = -1;
    }
}

std::string FilmEncoder::lastErrorLine() const
{
    if (m_errorFile < 0)
        return {};
    // The end of what ffmpeg said is enough to find its last line.
    constexpr off_t kTail = 16 * 1024;
    const off_t size = lseek(m_errorFile, 0, SEEK_END);
    if (size <= 0)
        return {};
    const off_t from = std::max<off_t>(0, size - kTail);
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = pread(m_errorFile, text.data(), text.size(), from);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // ffmpeg ends lines with \n and redraws some with \r.
    std::replace(text.begin(), text.end(), '\r', '\n');
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    const std::size_t start = text.rfind('\n');
    return OneLine(start == std::string::npos ? text : text.substr(start + 1));
}
