#pragma once

#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/NoCopy.h"
#include "platform/headless/Frame.h"
#include "render/RenderRequest.h"

// What ffmpeg is asked to make: the container and codec follow the kind (MP4, WebM or GIF).
struct FilmSettings {
    OutputKind kind = OutputKind::Mp4;
    int width = 0;
    int height = 0;
    std::string fps;  // as ffmpeg reads a rate: "20", "20/3", "12.5"
};

// ffmpeg's command line for a film of raw frames (three bytes a pixel, blue first) read from
// its standard input and written to `path` (which may have any name: the container is named,
// not guessed).
std::vector<std::string> FfmpegArguments(const FilmSettings& settings, const std::string& path);

// What ffmpeg said on its standard error, kept within a fixed size however much it says: the
// last few lines, and the first line that tells of a failed write, which ffmpeg 5.1 prints
// while still exiting with 0 ("Error writing trailer of ...: No space left on device").
class FfmpegErrors {
public:
    // Takes the next piece of the output, as it comes.
    void add(std::string_view text);
    // The last line ffmpeg finished, or the unfinished one after it; "" when it said nothing.
    std::string lastLine() const;
    // The first line that tells of a failed write, or "".
    const std::string& writeError() const { return m_writeError; }
    // The cause a write error names, as one line: "no space left on device", or the line.
    std::string writeCause() const;

private:
    void line(const std::string& text);

    std::array<std::string, 8> m_lines;  // the last few, each cut short, as a ring
    std::size_t m_next = 0;              // where the next goes
    bool m_any = false;
    std::string m_partial;             // the line being written, cut short
    std::string m_writeError;
};

// A film made by the ffmpeg program in a process group of its own, fed raw frames through a
// pipe. A thread of its own turns each frame into rows of three bytes a pixel and writes it
// while the caller draws the next, so drawing and encoding overlap; the same thread reads
// ffmpeg's standard error. It never blocks on either pipe: a wake-up descriptor ends its wait
// at once, so an ffmpeg that stops reading cannot hold the tool.
class FilmEncoder : NoCopy {
public:
    explicit FilmEncoder(FilmSettings settings) : m_settings(std::move(settings)) {}
    ~FilmEncoder();  // abandons a film that was not finished

    // Starts ffmpeg writing the film to `path`; no shell is involved, and the path is one
    // argument. False, with the reason as one line, when ffmpeg cannot be started.
    bool start(const std::string& path, std::string& error);

    // Hands a frame over, waiting while two are still on their way. False once ffmpeg takes
    // no more frames (finish says why) or when `stop` says so while waiting.
    bool addFrame(platform::headless::Frame frame, const std::function<bool()>& stop = {});

    // Ends the input, waits for ffmpeg to finish the film and checks that the film is whole:
    // ffmpeg's status alone is not trusted. False, with the reason as one line, when ffmpeg
    // failed, told of a failed write, or left a film that is empty or not whole; false too
    // when `stop` says so while waiting (ffmpeg is then stopped at once).
    bool finish(std::string& error, const std::function<bool()>& stop = {});

    // Stops ffmpeg and its group at once and waits for it; what it wrote is of no use.
    void abandon();

private:
    void pump();
    void pumpUntilStopped(std::vector<std::uint8_t>& bgr, std::size_t& written, bool& writing,
                          const std::function<void(int)>& failed);
    void wake();
    void closeInput();
    void readErrors();
    bool checkFilm(std::string& error, const std::function<bool()>& stop);

    FilmSettings m_settings;
    std::string m_path;
    pid_t m_pid = -1;
    int m_input = -1;   // the pipe to ffmpeg's standard input, non-blocking
    int m_errors = -1;  // the pipe from ffmpeg's standard error, non-blocking
    int m_wake = -1;    // an eventfd that ends the pump's wait
    std::thread m_pump;
    FfmpegErrors m_said;  // the pump's own until it is joined

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<platform::headless::Frame> m_queue;
    bool m_busy = false;  // the pump is writing a frame taken from the queue
    bool m_closing = false;
    bool m_inputDone = false;
    bool m_stopPump = false;
    int m_writeError = 0;  // errno of the write that failed
    std::int64_t m_framesSent = 0;
};
