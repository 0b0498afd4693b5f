#pragma once

// The Windows API as the programs around the plug-in use it: <windows.h>
// without its rarely used parts and without the min and max macros that
// would break std::min and std::max. Include it inside `#if defined(_WIN32)`.
#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <process.h>
#include <windows.h>
#endif
