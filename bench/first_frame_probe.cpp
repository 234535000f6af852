// Time from exec to the first frame on screen, seen from outside: the probe
// starts the program and polls one pixel of the X screen until it shows the
// colour that the program's first frame has there (a newly mapped window
// shows black or the old screen first). The same measure serves every
// program under test.
//
// Usage: first_frame_probe X Y RRGGBB|any TIMEOUT_MS PROGRAM [ARG...]
// ("any": the first change of the pixel, for programs whose first frame is
// not known beforehand; a newly mapped window may count.)
// Prints the milliseconds from just before exec to the first poll that sees
// the colour, or "timeout"; the program is left running (its pid goes to
// stderr) for the caller to end.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

unsigned long PixelAt(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0UL;
  const unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s X Y RRGGBB TIMEOUT_MS PROGRAM [ARG...]\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const bool any = std::string_view(argv[3]) == "any";
  const unsigned long want = any ? 0 : std::strtoul(argv[3], nullptr, 16);
  const double timeout = std::atof(argv[4]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame_probe: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  const unsigned long before = PixelAt(display, root, x, y) & 0xFFFFFF;

  const double start = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    // The caller reads our stdout to its end: the program must not hold it
    // open, or the caller waits for the program instead of the figure.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    if (null > STDOUT_FILENO) close(null);  // the program gets no stray descriptor
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  std::fprintf(stderr, "%d\n", int(pid));
  for (;;) {
    const double now = NowMs();
    const unsigned long pixel = PixelAt(display, root, x, y) & 0xFFFFFF;
    if (any ? pixel != before : pixel == want) {
      std::printf("%.1f\n", now - start);
      break;
    }
    if (now - start > timeout || waitpid(pid, nullptr, WNOHANG) == pid) {
      std::printf("timeout\n");
      break;
    }
    usleep(500);
  }
  XCloseDisplay(display);
  return 0;
}
