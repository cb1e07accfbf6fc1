#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

// Message boxes for tests and tools: each box is recorded and printed to standard error,
// and answered at once with IDOK, or IDNO to a question; nothing ever waits for a person.
// Installed for the object's life, the sink that was there before comes back afterwards.
namespace platform::headless {

class RecordingMessageBoxes {
public:
    struct Box {
        std::string text;
        MessageIcon icon = MessageIcon::None;
    };

    RecordingMessageBoxes();
    ~RecordingMessageBoxes();
    RecordingMessageBoxes(const RecordingMessageBoxes&) = delete;
    RecordingMessageBoxes& operator=(const RecordingMessageBoxes&) = delete;

    const std::vector<Box>& boxes() const { return m_boxes; }
    // Runs while a box is "open", after it was recorded: what a real modal box's own
    // message loop would let happen meanwhile (paints, timer ticks).
    void whileOpen(std::function<void(const Box&)> action) { m_whileOpen = std::move(action); }
    void setQuiet(bool quiet) { m_quiet = quiet; }  // no printing to standard error

private:
    int show(const std::string& text, MessageIcon icon, MessageButtons buttons);

    std::vector<Box> m_boxes;
    std::function<void(const Box&)> m_whileOpen;
    bool m_quiet = false;
    MessageBoxSink m_previous;
};

}  // namespace platform::headless
