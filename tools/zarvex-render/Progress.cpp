#include "tools/zarvex-render/Progress.h"

#include <unistd.h>

#include <cstdio>

namespace {

std::string Duration(double seconds)
{
    const long long s = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

// The line as it reads after `done` frames in `seconds`.
std::string Line(std::int64_t done, std::int64_t total, double seconds)
{
    char text[160];
    const double percent = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
    const int n = std::snprintf(text, sizeof text, "zarvex-render: %lld/%lld frames  %3.0f%%",
                                static_cast<long long>(done), static_cast<long long>(total), percent);
    if (done > 0 && seconds > 0.0 && n > 0 && static_cast<std::size_t>(n) < sizeof text) {
        const double fps = static_cast<double>(done) / seconds;
        const double left = static_cast<double>(total - done) / fps;
        std::snprintf(text + n, sizeof text - n, "  %.1f fps  %s left", fps, Duration(left).c_str());
    }
    return text;
}

}  // namespace

Progress::Progress(std::int64_t total, bool wanted)
    : m_total(total), m_shown(wanted && isatty(STDERR_FILENO))
{
}

void Progress::update(std::int64_t done)
{
    if (!m_shown)
        return;
    const Clock::time_point now = Clock::now();
    if (done < m_total && now - m_last < std::chrono::milliseconds(100))
        return;
    m_last = now;
    show(Line(done, m_total, std::chrono::duration<double>(now - m_start).count()));
}

void Progress::note(const std::string& text)
{
    if (!m_shown)
        return;
    show(Line(m_total, m_total, std::chrono::duration<double>(Clock::now() - m_start).count()) +
         "  " + text);
}

void Progress::show(const std::string& line)
{
    // Spaces cover what is left of a longer line before.
    std::string text = "\r" + line;
    if (line.size() < m_width)
        text.append(m_width - line.size(), ' ');
    m_width = line.size();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void Progress::clear()
{
    if (!m_shown || m_width == 0)
        return;
    std::string blank(1, '\r');
    blank.append(m_width, ' ');
    blank += '\r';
    std::fputs(blank.c_str(), stderr);
    std::fflush(stderr);
    m_width = 0;
}
