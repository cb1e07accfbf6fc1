#include "tools/zarvex-render/Progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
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

// A number with one decimal and a dot, whatever the locale Qt has set for the process.
std::string Decimal(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("?");
}

// The terminal's width in columns, or 0 when it does not say.
std::size_t TerminalWidth()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

}  // namespace

std::string ProgressLine(const ProgressUnits& units, std::int64_t done, std::int64_t total,
                         double seconds)
{
    const double percent = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
    std::string text = "zarvex-render: " + std::to_string(done) + "/" + std::to_string(total) +
                       " " + units.things + "  ";
    const std::string percentText = std::to_string(static_cast<int>(percent));
    text.append(percentText.size() < 3 ? 3 - percentText.size() : 0, ' ');
    text += percentText + "%";
    if (done > 0 && seconds > 0.0) {
        const double rate = static_cast<double>(done) / seconds;
        const double left = static_cast<double>(total - done) / rate;
        text += "  " + Decimal(rate) + " " + units.rate + "  " + Duration(left) + " left";
    }
    return text;
}

Progress::Progress(std::int64_t total, bool wanted, ProgressUnits units)
    : m_units(std::move(units)), m_total(total), m_shown(wanted && isatty(STDERR_FILENO))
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
    show(ProgressLine(m_units, done, m_total, std::chrono::duration<double>(now - m_start).count()));
}

void Progress::note(const std::string& text)
{
    if (!m_shown)
        return;
    show(ProgressLine(m_units, m_total, m_total, std::chrono::duration<double>(Clock::now() - m_start).count()) +
         "  " + text);
}

void Progress::show(std::string line)
{
    // The line stops short of the terminal's last column, where a terminal would wrap it and
    // start every redraw on a line of its own.
    const std::size_t columns = TerminalWidth();
    if (columns > 0 && line.size() >= columns)
        line.resize(columns - 1);
    if (columns > 0)
        m_width = std::min(m_width, columns - 1);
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
    const std::size_t columns = TerminalWidth();
    std::string blank(1, '\r');
    blank.append(columns > 0 ? std::min(m_width, columns - 1) : m_width, ' ');
    blank += '\r';
    std::fputs(blank.c_str(), stderr);
    std::fflush(stderr);
    m_width = 0;
}
