#!/usr/bin/env bash
# F11 and a full-screen start, as on a desktop: a window manager (openbox)
# makes the window full screen when asked.
E2E_WM=openbox exec bash "$(dirname "$0")/test_display_fullscreen.sh" "$@"
