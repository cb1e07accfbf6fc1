#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/Frame.h"
#include "tools/zarvex-render/RenderOptions.h"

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

// A film made by the ffmpeg program in a process of its own, fed raw frames through a pipe.
// A writer thread turns each frame into rows of three bytes a pixel and writes it while the
// caller draws the next, so drawing and encoding overlap.
class FilmEncoder {
public:
    explicit FilmEncoder(FilmSettings settings) : m_settings(std::move(settings)) {}
    ~FilmEncoder();  // abandons a film that was not finished
    FilmEncoder(const FilmEncoder&) = delete;
    FilmEncoder& operator=(const FilmEncoder&) = delete;

    // Starts ffmpeg writing the film to `path`; no shell is involved, and the path is one
    // argument. False, with the reason as one line, when ffmpeg cannot be started.
    bool start(const std::string& path, std::string& error);

    // Hands a frame over, waiting while two are still on their way. False once ffmpeg takes
    // no more frames (finish says why) or when `stop` says so while waiting.
    bool addFrame(platform::headless::Frame frame, const std::function<bool()>& stop = {});

    // Ends the input and waits for ffmpeg to finish the film. False, with ffmpeg's last error
    // line, when it failed; false too when `stop` says so while waiting (ffmpeg is then
    // stopped at once).
    bool finish(std::string& error, const std::function<bool()>& stop = {});

    // Stops ffmpeg at once and waits for it; what it wrote is of no use.
    void abandon();

private:
    void writeFrames();
    void closeInput();
    bool waitForExit(int& status, const std::function<bool()>& stop);
    std::string lastErrorLine() const;

    FilmSettings m_settings;
    pid_t m_pid = -1;
    int m_input = -1;       // the pipe to ffmpeg's standard input
    int m_errorFile = -1;   // ffmpeg's standard error, kept in memory
    std::thread m_writer;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<platform::headless::Frame> m_queue;
    bool m_closing = false;
    bool m_writerDone = false;
    int m_writeError = 0;  // errno of the write that failed
};
