#pragma once

// Message boxes as the page's own dialog: the text in it as plain text, never as markup. The
// page cannot wait for an answer, so a box answers at once with what changes nothing (OK,
// or No to a question) and stays on show until it is closed.
namespace platform::web {

void InstallMessageBoxSink();

}  // namespace platform::web
