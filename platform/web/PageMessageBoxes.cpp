#include "platform/web/PageMessageBoxes.h"

#include <emscripten/emscripten.h>

#include "platform/MessageBox.h"

namespace platform::web {

void InstallMessageBoxSink()
{
    SetMessageBoxSink([](const std::string& text, MessageIcon, MessageButtons buttons) {
        // The page's script owns the dialog; without it the text goes to the console.
        MAIN_THREAD_EM_ASM({
            const text = UTF8ToString($0);
            if (Module.showMessageBox) Module.showMessageBox(text);
            else console.error(text);
        }, text.c_str());
        return buttons == MessageButtons::YesNo ? IDNO : IDOK;
    });
}

}  // namespace platform::web
