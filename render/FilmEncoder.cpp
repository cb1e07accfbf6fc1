#include "render/FilmEncoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <new>

#include "base/Text.h"
#include "render/ChildProcess.h"
#include "render/RgbFrame.h"

namespace {

// Frames handed over and not yet written: enough for the drawing to run ahead of ffmpeg by
// one, few enough to keep memory small at any size.
constexpr std::size_t kFramesInFlight = 2;
constexpr auto kPoll = std::chrono::milliseconds(20);

// What is kept of a line of ffmpeg's standard error: a flood of it must not fill the memory.
constexpr std::size_t kLineLength = 1024;

// What a failed write makes ffmpeg say: its own words, and the system's for the usual causes.
constexpr const char* kWriteWords[] = {"Error writing", "Error closing", "write_frame"};
constexpr int kWriteErrors[] = {ENOSPC, EDQUOT, EFBIG, EIO, EROFS};

std::string Lowered(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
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

void FfmpegErrors::add(std::string_view text)
{
    while (!text.empty()) {
        // ffmpeg ends lines with \n and redraws some with \r.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view piece = text.substr(0, end);
        m_partial.append(piece.substr(0, kLineLength - std::min(kLineLength, m_partial.size())));
        if (end == std::string_view::npos)
            return;
        if (!m_partial.empty())
            line(m_partial);
        m_partial.clear();
        text.remove_prefix(end + 1);
    }
}

void FfmpegErrors::line(const std::string& text)
{
    if (m_writeError.empty()) {
        static const std::vector<std::string> systemWords = [] {
            std::vector<std::string> words;
            for (const int e : kWriteErrors)
                words.emplace_back(std::strerror(e));
            return words;
        }();
        bool write = false;
        for (const char* words : kWriteWords)
            write = write || text.find(words) != std::string::npos;
        for (const std::string& words : systemWords)
            write = write || text.find(words) != std::string::npos;
        if (write)
            m_writeError = text;
    }
    // Kept in place: a flood of lines costs no allocation once the ring is full.
    m_lines[m_next].assign(text);
    m_next = (m_next + 1) % m_lines.size();
    m_any = true;
}

std::string FfmpegErrors::lastLine() const
{
    std::string last = !m_partial.empty() ? m_partial
                       : m_any ? m_lines[(m_next + m_lines.size() - 1) % m_lines.size()]
                               : std::string();
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    return OneLine(last);
}

std::string FfmpegErrors::writeCause() const
{
    for (const int e : kWriteErrors) {
        if (m_writeError.find(std::strerror(e)) != std::string::npos)
            return Lowered(std::strerror(e));
    }
    return OneLine(m_writeError);
}

FilmEncoder::~FilmEncoder() { abandon(); }

bool FilmEncoder::start(const std::string& path, std::string& error)
{
    SpawnRequest request;
    request.program = FindProgram("ffmpeg");
    if (request.program.empty()) {
        error = "ffmpeg not found: films are made by the ffmpeg program, which Debian's "
                "ffmpeg package provides (apt-get install ffmpeg)";
        return false;
    }
    request.args = FfmpegArguments(m_settings, path);

    int input[2], errors[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
        error = std::string("could not make a pipe to ffmpeg: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(errors, O_CLOEXEC) != 0) {
        error = std::string("could not make a pipe from ffmpeg: ") + std::strerror(errno);
        close(input[0]);
        close(input[1]);
        return false;
    }
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        error = std::string("could not make an eventfd: ") + std::strerror(errno);
        for (const int fd : {input[0], input[1], errors[0], errors[1]})
            close(fd);
        return false;
    }
    // A larger pipe lets a good part of a frame wait there; best effort.
    fcntl(input[1], F_SETPIPE_SZ, 1 << 20);
    request.input = input[0];
    request.errors = errors[1];
    m_pid = SpawnInOwnGroup(request, error);
    close(input[0]);
    close(errors[1]);
    m_input = input[1];
    m_errors = errors[0];
    if (m_pid < 0) {
        if (error.find("ffmpeg") == std::string::npos)
            error = "ffmpeg: " + error;
        abandon();
        return false;
    }
    SetNonBlocking(m_input);
    SetNonBlocking(m_errors);
    m_path = path;
    m_pump = std::thread([this] { pump(); });
    return true;
}

void FilmEncoder::wake()
{
    const std::uint64_t one = 1;
    if (m_wake >= 0) {
        [[maybe_unused]] const ssize_t ignored = write(m_wake, &one, sizeof one);
    }
}

void FilmEncoder::readErrors()
{
    char buffer[65536];
    while (m_errors >= 0) {
        const ssize_t got = read(m_errors, buffer, sizeof buffer);
        if (got > 0) {
            m_said.add(std::string_view(buffer, static_cast<std::size_t>(got)));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        close(m_errors);
        m_errors = -1;
    }
}

void FilmEncoder::pump()
{
    // Signals go to the drawing thread; a write to an ffmpeg that has gone fails with EPIPE
    // here instead of ending the process.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);

    std::vector<std::uint8_t> bgr;
    std::size_t written = 0;
    bool writing = false;
    const auto failed = [&](int error) {
        std::lock_guard lock(m_mutex);
        m_writeError = error;
        m_queue.clear();
        m_busy = false;
        writing = false;
        closeInput();
        m_inputDone = true;
        m_changed.notify_all();
    };
    try {
        pumpUntilStopped(bgr, written, writing, failed);
    } catch (const std::bad_alloc&) {
        // What ffmpeg says is kept within bounds, but even that may not fit.
        failed(ENOMEM);
    }
}

void FilmEncoder::pumpUntilStopped(std::vector<std::uint8_t>& bgr, std::size_t& written,
                                   bool& writing, const std::function<void(int)>& failed)
{
    while (true) {
        {
            std::unique_lock lock(m_mutex);
            if (m_stopPump)
                break;
            if (!writing && m_input >= 0) {
                if (!m_queue.empty()) {
                    platform::headless::Frame frame = std::move(m_queue.front());
                    m_queue.pop_front();
                    m_busy = true;
                    lock.unlock();
                    try {
                        bgr.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
                        CopyRows(frame, bgr.data(), ChannelOrder::Bgr);
                        writing = true;
                        written = 0;
                    } catch (const std::bad_alloc&) {
                        failed(ENOMEM);
                    }
                    continue;
                }
                if (m_closing) {
                    // The end of the input: ffmpeg finishes the film.
                    closeInput();
                    m_inputDone = true;
                    m_changed.notify_all();
                }
            }
        }

        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {m_wake, POLLIN, 0};
        if (m_errors >= 0)
            fds[count++] = {m_errors, POLLIN, 0};
        if (writing)
            fds[count++] = {m_input, POLLOUT, 0};
        if (poll(fds, count, -1) < 0 && errno != EINTR)
            break;
        std::uint64_t ignored = 0;
        while (read(m_wake, &ignored, sizeof ignored) > 0) {
        }
        readErrors();
        if (!writing)
            continue;
        const ssize_t n = write(m_input, bgr.data() + written, bgr.size() - written);
        if (n < 0) {
            if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
                failed(errno);
            continue;
        }
        written += static_cast<std::size_t>(n);
        if (written == bgr.size()) {
            writing = false;
            std::lock_guard lock(m_mutex);
            m_busy = false;
            ++m_framesSent;
            m_changed.notify_all();
        }
    }
    // What ffmpeg said last, up to its end.
    readErrors();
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
    while (m_queue.size() + (m_busy ? 1 : 0) >= kFramesInFlight && !m_inputDone) {
        m_changed.wait_for(lock, kPoll);
        if (stop && stop())
            return false;
    }
    if (m_inputDone)
        return false;
    m_queue.push_back(std::move(frame));
    lock.unlock();
    wake();
    return true;
}

bool FilmEncoder::finish(std::string& error, const std::function<bool()>& stop)
{
    if (m_pid < 0) {
        error = "ffmpeg is not running";
        return false;
    }
    const auto interrupted = [&] {
        abandon();
        error = "interrupted";
        return false;
    };
    {
        std::unique_lock lock(m_mutex);
        m_closing = true;
        lock.unlock();
        wake();
        lock.lock();
        while (!m_inputDone) {
            m_changed.wait_for(lock, kPoll);
            if (stop && stop()) {
                lock.unlock();
                return interrupted();
            }
        }
    }
    if (!WaitForEnd(m_pid, stop))
        return interrupted();
    // A stray child of a wrapper goes with ffmpeg, and no pipe is held open after it.
    const int status = ReapGroup(m_pid);
    m_pid = -1;
    {
        std::lock_guard lock(m_mutex);
        m_stopPump = true;
    }
    wake();
    m_pump.join();

    const bool exitedWell = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!m_said.writeError().empty()) {
        error = "ffmpeg could not write the film: " + m_said.writeCause();
        return false;
    }
    if (exitedWell && m_writeError == 0)
        return checkFilm(error, stop);

    const std::string line = m_said.lastLine();
    if (m_writeError == ENOMEM)
        error = "not enough memory for a frame of " + std::to_string(m_settings.width) + "x" +
                std::to_string(m_settings.height) + " on its way to ffmpeg";
    else if (!line.empty())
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

bool FilmEncoder::checkFilm(std::string& error, const std::function<bool()>& stop)
{
    struct stat info{};
    if (stat(m_path.c_str(), &info) != 0 || info.st_size == 0) {
        error = "ffmpeg ended without an error but wrote no film";
        return false;
    }
    if (m_settings.kind == OutputKind::Gif) {
        // A whole GIF starts with its signature and ends with its trailer byte, which a
        // write cut short lacks, mostly: its frames are counted too, below.
        const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        char first[4] = {}, last = 0;
        const bool whole = fd >= 0 && pread(fd, first, 4, 0) == 4 &&
                           pread(fd, &last, 1, info.st_size - 1) == 1 &&
                           std::string_view(first, 4) == "GIF8" && last == ';';
        if (fd >= 0)
            close(fd);
        if (!whole) {
            error = "ffmpeg ended without an error but the GIF it wrote is not whole";
            return false;
        }
    }

    // The film read back: one whose index or last frames did not reach the disk shows fewer
    // frames, or none. Counting packets reads the file without decoding it.
    SpawnRequest request;
    request.program = FindProgram("ffprobe");
    if (request.program.empty())
        return true;  // ffmpeg's own package brings it; without it, the checks above stand
    request.args = {"ffprobe", "-v", "error", "-count_packets", "-select_streams", "v:0",
                    "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", "file:" + m_path};
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return true;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return true;
    }
    request.output = out[1];
    request.errors = err[1];
    std::string spawnError;
    const pid_t probe = SpawnInOwnGroup(request, spawnError);
    close(out[1]);
    close(err[1]);
    SetNonBlocking(out[0]);
    SetNonBlocking(err[0]);
    std::string said, complaint;
    bool outOpen = probe > 0, errOpen = probe > 0;
    while (outOpen || errOpen) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        poll(fds, 2, static_cast<int>(kPoll.count()));
        if (outOpen)
            outOpen = ReadTail(out[0], said, 4096);
        if (errOpen)
            errOpen = ReadTail(err[0], complaint, 4096);
        if (stop && stop()) {
            KillGroupAndReap(probe);
            close(out[0]);
            close(err[0]);
            error = "interrupted";
            return false;
        }
    }
    close(out[0]);
    close(err[0]);
    if (probe < 0)
        return true;  // ffprobe is there but cannot start: the checks above stand
    const int status = ReapGroup(probe);

    std::int64_t packets = -1;
    const std::size_t digits = said.find_first_not_of("0123456789");
    std::from_chars(said.data(), said.data() + (digits == std::string::npos ? said.size() : digits),
                    packets);
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && packets == m_framesSent)
        return true;
    FfmpegErrors probeSaid;
    probeSaid.add(complaint);
    const std::string line = probeSaid.lastLine();
    if (packets >= 0)
        error = "ffmpeg ended without an error but the film is not whole: it holds " +
                std::to_string(packets) + " of the " + std::to_string(m_framesSent) + " frames";
    else
        error = "ffmpeg ended without an error but the film is not whole" +
                (line.empty() ? std::string() : " (ffprobe: " + line + ")");
    return false;
}

void FilmEncoder::abandon()
{
    if (m_pid > 0) {
        KillGroupAndReap(m_pid);
        m_pid = -1;
    }
    if (m_pump.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stopPump = true;
        }
        wake();
        m_pump.join();
    }
    closeInput();
    for (int* fd : {&m_errors, &m_wake}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}
