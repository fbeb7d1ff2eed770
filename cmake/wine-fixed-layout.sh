#!/usr/bin/env bash
# Runs Wine with the address space laid out without randomisation. Debian's wine64 comes without
# Wine's preloader, which keeps the ranges Wine needs free before anything else is mapped; with
# randomised mappings a start now and then fails with "could not load kernel32.dll" (c0000135)
# before the program runs. Usage: wine-fixed-layout.sh [ARGS...] (as wine64)
exec setarch "$(uname -m)" -R "${QUORVANE_WINE:-/usr/lib/wine/wine64}" "$@"
