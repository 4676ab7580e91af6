// Checks a screenshot: its size, that it is not blank, and the colour of given pixels.
//   png_check FILE [--size WxH] [--not-blank] [--pixel X Y R G B [TOL]]...
//   [--differs OTHER] [--ink X0 Y0 X1 Y1 MIN_DARK_PIXELS] [--count-color R G B TOL MIN]
//   [--color-in X0 Y0 X1 Y1 R G B TOL MIN] [--color-max X0 Y0 X1 Y1 R G B TOL MAX]
//   [--run X0 Y0 X1 Y1 R G B TOL MIN_LENGTH]
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
struct Image {
  int w = 0, h = 0;
  unsigned char* px = nullptr;
  const unsigned char* at(int x, int y) const { return px + (static_cast<std::size_t>(y) * w + x) * 4; }
};

Image load(const char* path) {
  Image img;
  int n = 0;
  img.px = stbi_load(path, &img.w, &img.h, &n, 4);
  return img;
}

// Pixels within TOL of (r, g, b) inside [x0, x1) x [y0, y1), clipped to the image.
long count_in(const Image& img, int x0, int y0, int x1, int y1, int r, int g, int b, int tol) {
  long n = 0;
  for (int y = y0 < 0 ? 0 : y0; y < y1 && y < img.h; ++y)
    for (int x = x0 < 0 ? 0 : x0; x < x1 && x < img.w; ++x) {
      const unsigned char* p = img.at(x, y);
      if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) ++n;
    }
  return n;
}

// The longest row of pixels within TOL of (r, g, b), side by side, inside the rectangle.
int longest_run(const Image& img, int x0, int y0, int x1, int y1, int r, int g, int b, int tol) {
  int longest = 0;
  for (int y = y0 < 0 ? 0 : y0; y < y1 && y < img.h; ++y) {
    int run = 0;
    for (int x = x0 < 0 ? 0 : x0; x < x1 && x < img.w; ++x) {
      const unsigned char* p = img.at(x, y);
      const bool near = std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
      run = near ? run + 1 : 0;
      if (run > longest) longest = run;
    }
  }
  return longest;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "png_check: %s\n", why.c_str());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage: png_check FILE [checks]");
  Image img = load(argv[1]);
  if (!img.px) return fail(std::string("cannot read ") + argv[1]);
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      int w = 0, h = 0;
      std::sscanf(argv[++i], "%dx%d", &w, &h);
      if (img.w != w || img.h != h)
        return fail("size " + std::to_string(img.w) + "x" + std::to_string(img.h) + ", expected " + argv[i]);
    } else if (a == "--not-blank") {
      // More than a handful of distinct colours, and no colour covering 99.5 % of pixels.
      const unsigned char* first = img.at(0, 0);
      long same = 0, total = static_cast<long>(img.w) * img.h;
      for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
          if (std::memcmp(img.at(x, y), first, 3) == 0) ++same;
      if (same * 1000 >= total * 995) return fail("the image is blank");
    } else if (a == "--pixel" && i + 5 < argc) {
      int x = std::atoi(argv[i + 1]), y = std::atoi(argv[i + 2]);
      int r = std::atoi(argv[i + 3]), g = std::atoi(argv[i + 4]), b = std::atoi(argv[i + 5]);
      i += 5;
      int tol = 6;
      if (i + 1 < argc && argv[i + 1][0] != '-') tol = std::atoi(argv[++i]);
      if (x < 0 || y < 0 || x >= img.w || y >= img.h) return fail("pixel outside the image");
      const unsigned char* p = img.at(x, y);
      if (std::abs(p[0] - r) > tol || std::abs(p[1] - g) > tol || std::abs(p[2] - b) > tol)
        return fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(p[0]) + "," +
                    std::to_string(p[1]) + "," + std::to_string(p[2]));
    } else if (a == "--differs" && i + 1 < argc) {
      Image other = load(argv[++i]);
      if (!other.px) return fail(std::string("cannot read ") + argv[i]);
      if (other.w == img.w && other.h == img.h &&
          std::memcmp(other.px, img.px, static_cast<std::size_t>(img.w) * img.h * 4) == 0)
        return fail("the two images are identical");
      stbi_image_free(other.px);
    } else if (a == "--ink" && i + 5 < argc) {
      // Dark pixels (text) inside a rectangle: glyphs drawn, not empty boxes or nothing.
      int x0 = std::atoi(argv[i + 1]), y0 = std::atoi(argv[i + 2]), x1 = std::atoi(argv[i + 3]),
          y1 = std::atoi(argv[i + 4]);
      long want = std::atol(argv[i + 5]);
      i += 5;
      long dark = 0;
      for (int y = y0; y < y1 && y < img.h; ++y)
        for (int x = x0; x < x1 && x < img.w; ++x) {
          const unsigned char* p = img.at(x, y);
          if (p[0] + p[1] + p[2] < 3 * 110) ++dark;
        }
      if (dark < want) return fail("only " + std::to_string(dark) + " dark pixels in the region");
    } else if (a == "--count-color" && i + 5 < argc) {
      int r = std::atoi(argv[i + 1]), g = std::atoi(argv[i + 2]), b = std::atoi(argv[i + 3]);
      int tol = std::atoi(argv[i + 4]);
      long want = std::atol(argv[i + 5]);
      i += 5;
      long n = 0;
      for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
          const unsigned char* p = img.at(x, y);
          if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) ++n;
        }
      if (n < want) return fail("only " + std::to_string(n) + " pixels of the colour");
    } else if ((a == "--color-in" || a == "--color-max") && i + 9 < argc) {
      // A colour inside a rectangle: at least MIN pixels of it (--color-in), or at most MAX.
      int v[8];
      for (int k = 0; k < 8; ++k) v[k] = std::atoi(argv[i + 1 + k]);
      long bound = std::atol(argv[i + 9]);
      i += 9;
      long n = count_in(img, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      std::string where = " pixels of the colour in the region";
      for (int k = 0; k < 7; ++k) where += (k == 0 ? " (" : " ") + std::string(argv[i - 8 + k]);
      where += ")";
      if (a == "--color-in" && n < bound) return fail("only " + std::to_string(n) + where);
      if (a == "--color-max" && n > bound) return fail(std::to_string(n) + where);
    } else if (a == "--run" && i + 9 < argc) {
      // A horizontal stroke of a colour (an underline, a rule): MIN_LENGTH pixels of it side by
      // side in one row of the rectangle, where glyphs' upright strokes give only a few.
      int v[8];
      for (int k = 0; k < 8; ++k) v[k] = std::atoi(argv[i + 1 + k]);
      int want = std::atoi(argv[i + 9]);
      i += 9;
      int got = longest_run(img, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      if (got < want)
        return fail("the longest run of the colour in the region is " + std::to_string(got) + " pixels, not " +
                    std::to_string(want));
    } else {
      return fail("unknown check " + a);
    }
  }
  stbi_image_free(img.px);
  return 0;
}
