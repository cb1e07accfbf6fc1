#pragma once

// The Windows API for this backend's own sources. Include it after every platform/ header:
// <windows.h> makes macros of names that platform/ declares as constants and functions
// (IDOK, PFD_DOUBLEBUFFER, CS_OWNDC, RegisterClass, ...). The constants keep their values as
// macros; the three function names platform/ shares with the API are put back.

// The GL code is built with these given, so that GL's headers need no <windows.h>;
// <windows.h> defines them itself.
#undef APIENTRY
#undef WINGDIAPI
#undef CALLBACK

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CreateFontIndirect
#undef GetClassInfo
#undef RegisterClass
