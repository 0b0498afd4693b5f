#pragma once

// The one calling convention shared by the plug-in's exports, its callbacks and
// every entry of the host service table. The 32-bit Windows build spells it out
// as cdecl (caller cleans the stack, names stay undecorated in the export
// table); other builds use the platform's only convention.
#if defined(_WIN32) && !defined(_WIN64)
#define WT_CALL __cdecl
#else
#define WT_CALL
#endif

#if defined(_WIN32)
#define WT_EXPORT __declspec(dllexport)
#else
#define WT_EXPORT __attribute__((visibility("default")))
#endif
