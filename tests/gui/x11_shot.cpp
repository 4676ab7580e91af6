// Saves the contents of an X window (by id, or the root window) as PNG, for interface
// tests that drive the program with xdotool instead of its own screenshot.
//   x11_shot OUT.png [WINDOW_ID]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: x11_shot OUT.png [WINDOW_ID]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11_shot: no display\n");
    return 1;
  }
  Window w = argc > 2 ? static_cast<Window>(std::strtoul(argv[2], nullptr, 0)) : DefaultRootWindow(d);
  XWindowAttributes attr;
  if (!XGetWindowAttributes(d, w, &attr)) {
    std::fprintf(stderr, "x11_shot: no such window\n");
    return 1;
  }
  XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(attr.width), static_cast<unsigned>(attr.height), AllPlanes,
                          ZPixmap);
  if (!img) {
    std::fprintf(stderr, "x11_shot: cannot read the window\n");
    return 1;
  }
  std::vector<unsigned char> px(static_cast<std::size_t>(attr.width) * attr.height * 4);
  for (int y = 0; y < attr.height; ++y)
    for (int x = 0; x < attr.width; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      unsigned char* o = &px[(static_cast<std::size_t>(y) * attr.width + x) * 4];
      o[0] = static_cast<unsigned char>((p & img->red_mask) >> 16);
      o[1] = static_cast<unsigned char>((p & img->green_mask) >> 8);
      o[2] = static_cast<unsigned char>(p & img->blue_mask);
      o[3] = 255;
    }
  XDestroyImage(img);
  XCloseDisplay(d);
  return stbi_write_png(argv[1], attr.width, attr.height, 4, px.data(), attr.width * 4) ? 0 : 1;
}
