// Standard output and standard error in binary mode from the start, before main writes
// anything: the trace and the messages are the same bytes as on Linux, "\n" where the C
// library's text mode would write "\r\n".
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

[[maybe_unused]] const int kStandardOutputMode = _setmode(_fileno(stdout), _O_BINARY);
[[maybe_unused]] const int kStandardErrorMode = _setmode(_fileno(stderr), _O_BINARY);

}  // namespace
