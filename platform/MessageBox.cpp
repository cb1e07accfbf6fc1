#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

MessageBoxSink& Sink()
{
    static MessageBoxSink sink;
    return sink;
}

}  // namespace

int ShowMessageBox(const std::string& text, MessageIcon icon, MessageButtons buttons)
{
    // Copied so that a sink may replace itself while its box is open.
    const MessageBoxSink sink = Sink();
    if (sink)
        return sink(text, icon, buttons);
    std::fprintf(stderr, "%s\n", text.c_str());
    // Nobody can answer: a question gets the answer that changes nothing.
    return buttons == MessageButtons::YesNo ? IDNO : IDOK;
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

}  // namespace platform
