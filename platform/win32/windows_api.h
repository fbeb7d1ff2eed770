// <windows.h> for the backend's own files, without the macros that clash with the platform's
// names (RGB, TextOut) or with the standard library (min, max).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Left out by WIN32_LEAN_AND_MEAN: the multimedia clock.
#include <mmsystem.h>

#undef RGB
#undef TextOut
