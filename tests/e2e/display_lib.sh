# Helpers for the display tests on top of e2e_lib.sh and playthrough_lib.sh:
# the window's place and size, F11, and frames compared through enlargement.

# wait_geometry WxH+X+Y: the game window's client area becomes exactly that
# (10 s at most).
wait_geometry() {
  local deadline=$(($(now_ms) + 10000)) at=""
  while :; do
    at=$(window_geometry)
    [[ "$at" == "$1" ]] && return 0
    (($(now_ms) < deadline)) || fail "the window is $at, expected $1"
    sleep 0.05
  done
}

# press_f11 WxH+X+Y: holds F11 until the window has that place and size, a
# little longer (the key repeats, which must not switch again), lets go, and
# checks that the window stayed so.
press_f11() {
  xdotool keydown F11
  wait_geometry "$1"
  sleep 0.5  # the X server repeats a held key after 250 ms
  xdotool keyup F11
  wait_ticks 3
  [[ "$(window_geometry)" == "$1" ]] || fail "the held F11 switched again: the window is $(window_geometry)"
}

# expect_frame NAME AREA FACTOR REFERENCE: the screen's AREA (WxH+X+Y) shows
# grab REFERENCE enlarged FACTOR times with whole blocks; waits for it (the
# window repaints after a resize) for 30 s at most. Keeps $ART/NAME.png.
expect_frame() {
  local name=$1 area=$2 factor=$3 reference=$4 deadline=$(($(now_ms) + 30000)) n=""
  while :; do
    grab_area "$name" "$area"
    if $X11_TOOL shrink "$E2E_TMP/$name.ppm" "$factor" "$E2E_TMP/$name-shrunk.ppm" 2>"$E2E_TMP/shrink.err"; then
      $X11_TOOL ppm2png "$E2E_TMP/$name-shrunk.ppm" "$ART/$name-shrunk.png" || fail "could not save $name-shrunk"
      n=$(differing "$name-shrunk" "$reference")
      [[ "$n" == 0 ]] && break
    else
      n="not whole blocks: $(cat "$E2E_TMP/shrink.err")"
    fi
    (($(now_ms) < deadline)) || { screenshot_area "$name" "$area"; fail "$name is not $reference x$factor ($n)"; }
    sleep 0.1
  done
  screenshot_area "$name" "$area"
}

# screenshot_area NAME WxH+X+Y: that area, kept as $ART/NAME.png.
screenshot_area() {
  grab_area "$1" "$2"
  $X11_TOOL ppm2png "$E2E_TMP/$1.ppm" "$ART/$1.png" || fail "could not save $ART/$1.png"
}

# expect_pointer hidden|visible: the mouse pointer, moved over the window.
expect_pointer() {
  local x y w h
  IFS='x+' read -r w h x y <<<"$(window_geometry)"
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
  local deadline=$(($(now_ms) + 5000)) seen=""
  while :; do
    seen=$($X11_TOOL cursor)
    [[ "$seen" == "$1" ]] && return 0
    (($(now_ms) < deadline)) || fail "the mouse pointer is $seen, expected $1"
    sleep 0.05
  done
}

# settings_file: where the game keeps its settings in these tests.
settings_file() { echo "$XDG_CONFIG_HOME/smudgeclash/settings.ini"; }

# expect_fitted NAME AREA REFERENCE: the screen's AREA (WxH+X+Y) shows grab
# REFERENCE scaled to that size: sampled at the centre of each of its
# pixels, within a quarter of the range of each (a pixel's edge may blend
# with its neighbour; a blurred or misplaced frame is off by far more).
# Waits for it for 30 s at most. Keeps $ART/NAME.png.
expect_fitted() {
  local name=$1 area=$2 reference=$3 deadline=$(($(now_ms) + 30000)) seen=""
  while :; do
    grab_area "$name" "$area"
    seen=$($X11_TOOL fitted "$E2E_TMP/$name.ppm" "$E2E_TMP/$reference.ppm" 64) && break
    (($(now_ms) < deadline)) || { screenshot_area "$name" "$area"; fail "$name does not show $reference: $seen"; }
    sleep 0.1
  done
  echo "$name: $seen"
  screenshot_area "$name" "$area"
}

# expect_black NAME AREA...: every pixel of each area (WxH+X+Y) is black.
expect_black() {
  local name=$1 band w h rest
  shift
  for band in "$@"; do
    screenshot_area "$name" "$band"
    w=${band%%x*} rest=${band#*x}
    h=${rest%%+*}
    (($(colour_pixels "$name" 000000) == w * h)) || fail "$band beside the frame is not all black"
  done
}
