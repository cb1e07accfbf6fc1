#pragma once

namespace platform {

// The shared system cursors a view may show; none is ever destroyed.
enum class Cursor { Arrow, SizeAll };

}  // namespace platform
