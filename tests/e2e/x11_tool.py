#!/usr/bin/env python3
"""Small X11 helpers for the end-to-end tests, through libX11 with ctypes.

  x11_tool.py close WID          ask the window to close, as a window manager's
                                 close button does (WM_DELETE_WINDOW)
  x11_tool.py ppm2png IN OUT     convert a binary PPM screenshot to PNG
  x11_tool.py pixel IN X Y       print the pixel at (X, Y) of a PPM as "R G B"
  x11_tool.py tap KEY TICKLOG N  hold KEY (a keysym name) down through XTEST
                                 until the game's tick log shows N more
                                 ticks, then let it go
  x11_tool.py mark IN            print where the cursor mark stands on a PPM of
                                 the window: a menu item code (0..4, 10, 11),
                                 "return" (credits, results) or "none"
  x11_tool.py greyshare IN LO HI ROWS
                                 print the share of pixels in the top ROWS rows
                                 whose R = G = B lie in LO..HI
  x11_tool.py shrink IN N OUT    check that the PPM is made of N x N blocks of
                                 one colour each, and write it N times smaller
  x11_tool.py cover X Y W H      show a magenta window over that area of the
                                 screen until it is seen there, then take it
                                 away (the windows under it are exposed)
  x11_tool.py cursor             print "hidden" when the mouse pointer shows
                                 no pixel, else "visible"
  x11_tool.py fitted IN REF TOL  check that the PPM IN, a frame scaled to
                                 any size, shows the PPM REF: the pixel of IN
                                 at the centre of each pixel of REF is within
                                 TOL of it in every channel; prints the worst
                                 difference
"""
import ctypes
import struct
import sys
import time
import zlib


def close_window(wid):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = wid
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, wid, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def tap(key, tick_log, ticks):
    """Held from before one tick's input update to after another's: the
    release follows the N-th tick start within milliseconds, so a menu that
    repeats a held key every sixth tick sees one press (N <= 3)."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    keycode = x11.XKeysymToKeycode(display, x11.XStringToKeysym(key.encode()))
    if not keycode:
        sys.exit("no key for " + key)
    seen = 0
    deadline = time.monotonic() + 60
    with open(tick_log, "rb") as log:
        log.seek(0, 2)  # count only the ticks that start from now on
        # XSync: the server has taken the press before the first tick is counted.
        xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
        x11.XSync(display, 0)
        while seen < ticks and time.monotonic() < deadline:
            seen += log.read().count(b"\n")
            time.sleep(0.002)
    xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    if seen < ticks:
        sys.exit("the game ran %d of %d ticks in 60 s" % (seen, ticks))


def xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return x11, display


def cover(x, y, width, height):
    """An override-redirect window (no window manager places it) over the
    area, held until the screen shows it, then destroyed."""
    x11, display = xlib()
    x11.XCreateWindow.restype = ctypes.c_ulong
    x11.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p,
                                  ctypes.c_ulong, ctypes.c_void_p]
    x11.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]

    class Attributes(ctypes.Structure):
        _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                    ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                    ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                    ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                    ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                    ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                    ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]

    magenta = 0xFF00FF
    attributes = Attributes()
    attributes.background_pixel = magenta
    attributes.override_redirect = 1
    cw_back_pixel, cw_override_redirect = 1 << 1, 1 << 9
    root = x11.XDefaultRootWindow(display)
    window = x11.XCreateWindow(display, root, x, y, width, height, 0, 0, 1, None,  # CopyFromParent, InputOutput
                               cw_back_pixel | cw_override_redirect, ctypes.byref(attributes))
    x11.XMapRaised(display, window)
    x11.XClearWindow(display, window)
    x11.XSync(display, 0)
    deadline = time.time() + 10
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    while True:  # the few 1x1 images are freed when the tool ends
        image = x11.XGetImage(display, root, x + width // 2, y + height // 2, 1, 1, all_planes, z_pixmap)
        if image and x11.XGetPixel(image, 0, 0) & 0xFFFFFF == magenta:
            break
        if time.time() > deadline:
            sys.exit("the cover never showed")
        time.sleep(0.02)
    x11.XDestroyWindow(display, window)
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def cursor_hidden():
    x11, display = xlib()
    xfixes = ctypes.CDLL("libXfixes.so.3")

    class CursorImage(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                    ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                    ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                    ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        sys.exit("no cursor image (XFixes)")
    pixels = image.contents.pixels
    shown = any(pixels[i] & 0xFF000000 for i in range(image.contents.width * image.contents.height))
    x11.XCloseDisplay(display)
    return not shown


def shrink(path, n, out):
    """The PPM n times smaller, when every n x n block is of one colour."""
    width, height, rgb = read_ppm(path)
    if width % n or height % n:
        sys.exit("%s: %dx%d is no whole number of %d x %d blocks" % (path, width, height, n, n))
    stride, rows = width * 3, []
    for y in range(0, height, n):
        row = rgb[y * stride:(y + 1) * stride]
        small = b"".join(row[x * 3:x * 3 + 3] for x in range(0, width, n))
        wide = b"".join(small[i:i + 3] * n for i in range(0, len(small), 3))
        for k in range(n):
            if rgb[(y + k) * stride:(y + k + 1) * stride] != wide:
                sys.exit("%s: the block row at y = %d is not made of whole %d x %d blocks" % (path, y, n, n))
        rows.append(small)
    with open(out, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width // n, height // n) + b"".join(rows))


def fitted(path, reference, tolerance):
    """Samples IN at the centre of each pixel of REF, as it lies in IN."""
    width, height, rgb = read_ppm(path)
    ref_width, ref_height, ref = read_ppm(reference)
    columns = [((2 * i + 1) * width) // (2 * ref_width) for i in range(ref_width)]
    worst, over = 0, 0
    for j in range(ref_height):
        row = ((2 * j + 1) * height) // (2 * ref_height) * width
        for i, x in enumerate(columns):
            a, b = (row + x) * 3, (j * ref_width + i) * 3
            d = max(abs(rgb[a + c] - ref[b + c]) for c in range(3))
            worst = max(worst, d)
            over += d > tolerance
    print("worst %d, %d pixels over %d" % (worst, over, tolerance))
    if over:
        sys.exit(1)


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("not an 8-bit binary PPM: " + path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def write_png(path, width, height, rgb):
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


# Where the cursor mark can stand: the right end of its box (4 px before the
# item text) and the item's top. The backdrop has no dark pixel in any box.
MARK_PLACES = [("0", 46, 170), ("1", 46, 200), ("2", 46, 230), ("3", 46, 260), ("4", 46, 320),
               ("10", 326, 170), ("11", 326, 290), ("return", 326, 320)]


def mark(path):
    width, _, rgb = read_ppm(path)
    found = []
    for name, right, top in MARK_PLACES:
        dark = sum(1 for y in range(top, top + 30) for x in range(right - 16, right)
                   if max(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]) < 96)
        if dark:
            found.append(name)
    return found[0] if len(found) == 1 else ("none" if not found else "many")


def main(args):
    if args[0] == "close":
        close_window(int(args[1], 0))
    elif args[0] == "ppm2png":
        write_png(args[2], *read_ppm(args[1]))
    elif args[0] == "pixel":
        width, _, rgb = read_ppm(args[1])
        at = (int(args[3]) * width + int(args[2])) * 3
        print(rgb[at], rgb[at + 1], rgb[at + 2])
    elif args[0] == "tap":
        tap(args[1], args[2], int(args[3]))
    elif args[0] == "mark":
        print(mark(args[1]))
    elif args[0] == "greyshare":
        width, height, rgb = read_ppm(args[1])
        lo, hi, rows = int(args[2]), int(args[3]), min(int(args[4]), height)
        hits = sum(1 for i in range(0, rows * width * 3, 3)
                   if rgb[i] == rgb[i + 1] == rgb[i + 2] and lo <= rgb[i] <= hi)
        print("%.4f" % (hits / float(rows * width)))
    elif args[0] == "shrink":
        shrink(args[1], int(args[2]), args[3])
    elif args[0] == "cover":
        cover(*(int(a) for a in args[1:5]))
    elif args[0] == "cursor":
        print("hidden" if cursor_hidden() else "visible")
    elif args[0] == "fitted":
        fitted(args[1], args[2], int(args[3]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
