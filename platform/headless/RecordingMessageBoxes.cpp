/*
 * Takes over the process's message box sink while the object lives, recording each box and
 * answering it without waiting.
 */
#include "platform/headless/RecordingMessageBoxes.h"

#include <cstdio>

namespace platform::headless {

RecordingMessageBoxes::RecordingMessageBoxes()
    : m_previous(SetMessageBoxSink(
          [this](const std::string& text, MessageIcon icon, MessageButtons buttons) {
              return show(text, icon, buttons);
          }))
{
}

// The installed lambda captures this, so it must be replaced before the object goes. Nested
// recorders have to be destroyed in reverse order.
RecordingMessageBoxes::~RecordingMessageBoxes() { SetMessageBoxSink(std::move(m_previous)); }

int RecordingMessageBoxes::show(const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    m_boxes.push_back({text, icon});
    if (!m_quiet)
        std::fprintf(stderr, "[message box] %s\n", text.c_str());
    if (m_whileOpen) {
        // A nested show() can reallocate m_boxes, which would invalidate a reference.
        const Box box = m_boxes.back();  // the action may show boxes of its own
        m_whileOpen(box);
    }
    return buttons == MessageButtons::YesNo ? IDNO : IDOK;
}

}  // namespace platform::headless
