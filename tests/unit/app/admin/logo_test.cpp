// The company logo: fitting, the Lanczos resampler against hand-worked figures, the size
// limit of the data URL, hostile files, the stored logo's preview figures and the picker.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>
#include <optional>

#include "app/admin/logo.h"
#include "app/export/base64.h"
#include "platform/platform.h"
#include "test_env.h"

// stb_image_write's deflate, exported by libstb but declared only in its implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace {
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

RgbaImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
  RgbaImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, a});
  return img;
}

std::string png_of(const RgbaImage& img) {
  std::string out;
  stbi_write_png_to_func(append, &out, img.width, img.height, 4, img.pixels.data(), img.width * 4);
  return out;
}

std::string jpeg_of(int w, int h) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37 % 256);
  std::string out;
  stbi_write_jpg_to_func(append, &out, w, h, 3, px.data(), 90);
  return out;
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// A PNG that ends after its header chunk, whatever size that header claims.
std::string png_header_only(std::uint32_t w, std::uint32_t h) {
  std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// The JPEG with the size in its frame header replaced.
std::string jpeg_claiming(std::string jpeg, std::uint16_t w, std::uint16_t h) {
  auto sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(h >> 8);
  jpeg[sof + 6] = static_cast<char>(h & 0xFF);
  jpeg[sof + 7] = static_cast<char>(w >> 8);
  jpeg[sof + 8] = static_cast<char>(w & 0xFF);
  return jpeg;
}

// A PNG chunk: length (the true one unless given), type, body, CRC.
std::string chunk(std::string_view type, std::string_view body, std::optional<std::uint32_t> length = std::nullopt) {
  std::string typed = std::string(type) + std::string(body);
  return be32(length ? *length : static_cast<std::uint32_t>(body.size())) + typed + be32(crc32(typed));
}
std::string ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace) {
  return chunk("IHDR", be32(w) + be32(h) +
                           std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0, static_cast<char>(interlace)});
}
const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string zlib_of(const std::string& raw) {
  int n = 0;
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(raw.data())),
                                        static_cast<int>(raw.size()), &n, 8);
  std::string out(reinterpret_cast<const char*>(z), static_cast<std::size_t>(n));
  std::free(z);
  return out;
}

// Filtered scanlines (filter 0) of an image of `bpp` bits per pixel whose pixel (x, y)
// packs to `value(x, y)`, interlaced in the seven Adam7 passes or not.
std::string scanlines(int w, int h, int bpp, bool interlaced, const std::function<unsigned(int, int)>& value) {
  std::string raw;
  auto pass = [&](int x0, int y0, int dx, int dy) {
    for (int y = y0; y < h; y += dy) {
      if (x0 >= w) return;
      raw.push_back(0);
      std::uint64_t bits = 0;
      int held = 0;
      for (int x = x0; x < w; x += dx) {
        bits = (bits << bpp) | (value(x, y) & ((std::uint64_t{1} << bpp) - 1));
        held += bpp;
        while (held >= 8) {
          raw.push_back(static_cast<char>((bits >> (held - 8)) & 0xFF));
          held -= 8;
        }
      }
      if (held > 0) raw.push_back(static_cast<char>((bits << (8 - held)) & 0xFF));
    }
  };
  if (!interlaced) {
    pass(0, 0, 1, 1);
  } else {
    const int p[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& q : p) pass(q[0], q[1], q[2], q[3]);
  }
  return raw;
}

int read_back_size(const std::string& url, int& h) {
  auto bytes = decode_base64(std::string_view(url).substr(LOGO_PREFIX.size()));
  int w = 0, n = 0;
  EXPECT_TRUE(bytes);
  stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), static_cast<int>(bytes->size()), &w, &h, &n);
  return w;
}
}  // namespace

TEST(LogoFit, SizesNeverEnlarged) {
  struct Case {
    int w, h, fw, fh;
  };
  const Case cases[] = {
      {1200, 300, 600, 150}, {300, 400, 150, 200}, {500, 150, 500, 150}, {600, 200, 600, 200},
      {601, 200, 600, 200},  {10, 4096, 1, 200},   {4096, 1, 600, 1},    {1, 1, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(logo_fit_size(c.w, c.h), std::make_pair(c.fw, c.fh)) << c.w << "×" << c.h;

  // Through the whole chain: the PNG in the data URL has the fitted size.
  for (const auto& c : {Case{1200, 300, 600, 150}, Case{300, 400, 150, 200}, Case{500, 150, 500, 150}}) {
    LogoOutcome logo = logo_from_file_bytes(png_of(solid(c.w, c.h, 10, 120, 200)));
    ASSERT_TRUE(logo.ok) << logo.text;
    ASSERT_EQ(logo.text.rfind(LOGO_PREFIX, 0), 0u);
    int h = 0;
    EXPECT_EQ(read_back_size(logo.text, h), c.fw);
    EXPECT_EQ(h, c.fh);
  }
}

TEST(LogoResize, Lanczos3AgainstHandWorkedFigures) {
  // Three pixels into one: the filter is stretched threefold, so the taps sit at 0 and
  // ±1/3 of a lobe: L(1/3) = 27·sin(π/3)·sin(π/9)/π² = 0.81030, weights 0.8103 : 1 : 0.8103.
  RgbaImage edge{3, 1, {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255}};
  auto one = resize_lanczos3(edge, 1, 1);
  ASSERT_TRUE(one);
  // 255 · 0.8103 / 2.6206 = 78.85
  EXPECT_EQ(one->pixels, (std::vector<unsigned char>{79, 79, 79, 255}));
  RgbaImage middle{3, 1, {0, 0, 0, 255, 255, 100, 0, 255, 0, 0, 0, 255}};
  auto mid = resize_lanczos3(middle, 1, 1);
  ASSERT_TRUE(mid);
  // 255 / 2.6206 = 97.31, 100 / 2.6206 = 38.16
  EXPECT_EQ(mid->pixels, (std::vector<unsigned char>{97, 38, 0, 255}));

  // A flat image stays flat, transparency included, and the negative lobes never wrap.
  auto flat = resize_lanczos3(solid(9, 6, 200, 10, 30, 128), 4, 3);
  ASSERT_TRUE(flat);
  for (std::size_t i = 0; i < flat->pixels.size(); i += 4)
    EXPECT_EQ((std::vector<unsigned char>(flat->pixels.begin() + static_cast<long>(i), flat->pixels.begin() + static_cast<long>(i) + 4)),
              (std::vector<unsigned char>{200, 10, 30, 128}));
  RgbaImage stripes{8, 1, {}};
  for (int x = 0; x < 8; ++x) {
    unsigned char v = x % 2 ? 255 : 0;
    stripes.pixels.insert(stripes.pixels.end(), {v, v, v, 255});
  }
  auto half = resize_lanczos3(stripes, 3, 1);
  ASSERT_TRUE(half);
  for (int x = 0; x < 3; ++x) {
    EXPECT_GE(half->pixels[static_cast<std::size_t>(x) * 4], 60);
    EXPECT_LE(half->pixels[static_cast<std::size_t>(x) * 4], 195);
  }
  // A fully transparent pixel lends no colour.
  RgbaImage clear{2, 1, {255, 0, 0, 0, 0, 0, 255, 255}};
  auto blend = resize_lanczos3(clear, 1, 1);
  ASSERT_TRUE(blend);
  EXPECT_EQ(blend->pixels[0], 0);
  EXPECT_EQ(blend->pixels[2], 255);
  EXPECT_EQ(blend->pixels[3], 128);
  EXPECT_FALSE(resize_lanczos3(RgbaImage{}, 1, 1));
}

TEST(LogoSize, BoundaryOfTheDataUrl) {
  Json record = Json{{"logo", "old"}};
  std::string exact(LOGO_MAX_CHARS, 'A');
  EXPECT_FALSE(accept_logo_url(record, exact));
  EXPECT_EQ(record["logo"].get<std::string>().size(), 300000u);
  auto refused = accept_logo_url(record, exact + "A");
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Το λογότυπο είναι πολύ μεγάλο ακόμη και μετά τη σμίκρυνση (έως 200 KB)");
  EXPECT_EQ(record["logo"].get<std::string>().size(), 300000u) << "the old logo stays";

  // Noise does not compress: a 600 × 200 image of it stays far above the limit.
  RgbaImage noise{600, 200, {}};
  std::uint32_t s = 1;
  for (int i = 0; i < 600 * 200 * 4; ++i) {
    s = s * 1664525u + 1013904223u;
    noise.pixels.push_back(static_cast<unsigned char>(s >> 24));
  }
  LogoOutcome big = logo_from_file_bytes(png_of(noise));
  ASSERT_TRUE(big.ok);
  EXPECT_GT(big.text.size(), LOGO_MAX_CHARS);
  EXPECT_TRUE(accept_logo_url(record, big.text));
}

TEST(LogoDecode, HostileFiles) {
  std::string jpeg = jpeg_of(64, 64);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // the text after "Η εικόνα δεν διαβάζεται: ", nullptr: any decoder text
  };
  const Case cases[] = {
      {"a header declaring 60,000 × 60,000", png_header_only(60000, 60000), "60000×60000 px, πάνω από 4096×4096"},
      {"a header one pixel too wide", png_header_only(4097, 10), "4097×10 px, πάνω από 4096×4096"},
      {"a PNG of its header alone", png_header_only(100, 40), nullptr},
      {"a JPEG header declaring 60,000 × 60,000", jpeg_claiming(jpeg, 60000, 60000), "60000×60000 px, πάνω από 4096×4096"},
      {"a JPEG header declaring 5,000 × 1", jpeg_claiming(jpeg, 5000, 1), "5000×1 px, πάνω από 4096×4096"},
      {"a truncated JPEG", jpeg.substr(0, jpeg.size() / 2), nullptr},
      {"a JPEG of its first bytes", jpeg.substr(0, 20), nullptr},
      {"a text file named .png", "Αυτό δεν είναι εικόνα.\n", "δεν είναι εικόνα PNG ή JPEG"},
      {"an empty file", "", "δεν είναι εικόνα PNG ή JPEG"},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00", "δεν είναι εικόνα PNG ή JPEG"},
      {"a PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), nullptr},
  };
  for (const auto& c : cases) {
    auto decoded = decode_image(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
    const std::string& why = std::get<std::string>(decoded);
    EXPECT_EQ(why.rfind("Η εικόνα δεν διαβάζεται: ", 0), 0u) << c.what << ": " << why;
    if (c.message) {
      EXPECT_EQ(why, std::string("Η εικόνα δεν διαβάζεται: ") + c.message) << c.what;
    }
    LogoOutcome logo = logo_from_file_bytes(c.bytes);
    EXPECT_FALSE(logo.ok) << c.what;
    EXPECT_EQ(logo.text, why) << c.what;
    // The same bytes stored on the server cannot be shown, and nothing else happens.
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(c.bytes))) << c.what;
  }
  auto good = decode_image(jpeg);
  ASSERT_TRUE(std::holds_alternative<RgbaImage>(good));
  EXPECT_EQ(std::get<RgbaImage>(good).width, 64);
}

// What the decoder reserves follows the chunks and the header: each chunk must lie inside
// the file, and the image data must inflate to what the header's size holds (a JPEG's
// frame must be one its data can code), before the decoder sees any of it. Each of these
// once made it reserve what the file asked for.
TEST(LogoDecode, ChunksCannotAskForMoreThanTheFileHolds) {
  const std::string header = kSignature + ihdr(100, 100, 8, 6, 0);
  // 282 bytes whose data chunk claims 1 GiB.
  std::string gigabyte = header + chunk("IDAT", std::string(241, 'x'), 1u << 30).substr(0, 249);
  ASSERT_EQ(gigabyte.size(), 282u);
  const std::string pixels = zlib_of(scanlines(100, 100, 32, false, [](int x, int y) { return (x * 7u + y) * 0x01010101u; }));
  const std::string iend = chunk("IEND", "");
  // A 4096 × 4096 RGBA image of 16-bit samples (128 MiB of scanlines) in a few bytes.
  const std::string tiny_data = zlib_of(std::string(1000, '\0'));
  // 64 × 64 grey pixels (4,160 bytes of scanlines) whose data inflates to 1 MB.
  const std::string bomb = zlib_of(std::string(1'000'000, '\0'));
  ASSERT_LT(bomb.size(), 20'000u);
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // after "Η εικόνα δεν διαβάζεται: "
  };
  const Case cases[] = {
      {"a 282-byte file whose data claims 1 GiB", gigabyte,
       "το τμήμα «IDAT» δηλώνει 1073741824 byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"a text chunk claiming 4 GiB before the data", header + chunk("tEXt", "a\0b", 0xFFFFFFF0u) + chunk("IDAT", pixels) + iend,
       "το τμήμα «tEXt» δηλώνει 4294967280 byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"a header chunk claiming more than the file", kSignature + chunk("IHDR", std::string(13, '\1'), 5000),
       "το τμήμα «IHDR» δηλώνει 5000 byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"a chunk type of control bytes", header + chunk(std::string("\x01\x02\x03\x04", 4), "", 99999),
       "το τμήμα «????» δηλώνει 99999 byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"4096 × 4096 × 64 bits in a few bytes", kSignature + ihdr(4096, 4096, 16, 6, 0) + chunk("IDAT", tiny_data) + iend,
       "τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της"},
      {"data that inflates past the image", kSignature + ihdr(64, 64, 8, 0, 0) + chunk("IDAT", bomb) + iend,
       "τα δεδομένα της εικόνας είναι περισσότερα απ' όσα χωρούν οι διαστάσεις της"},
      {"no IEND", header + chunk("IDAT", pixels), "το αρχείο τελειώνει πριν από το τέλος της εικόνας"},
      {"a file cut inside a chunk's CRC", (header + chunk("IDAT", pixels)).substr(0, header.size() + 8 + pixels.size() + 2),
       "το τμήμα «IDAT» δηλώνει " + std::to_string(pixels.size()) + " byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"a chunk before the header", kSignature + chunk("tEXt", "a\0b") + ihdr(100, 100, 8, 6, 0) + chunk("IDAT", pixels) + iend,
       "η εικόνα δεν αρχίζει με την κεφαλίδα της (IHDR)"},
      {"a header of 12 bytes", kSignature + chunk("IHDR", std::string(12, '\1')) + iend,
       "η εικόνα δεν αρχίζει με την κεφαλίδα της (IHDR)"},
      {"a colour type that does not exist", kSignature + ihdr(10, 10, 8, 5, 0) + iend, "μη έγκυρη κεφαλίδα PNG"},
      {"16-bit palette indices", kSignature + ihdr(10, 10, 16, 3, 0) + iend, "μη έγκυρη κεφαλίδα PNG"},
      {"an interlace method that does not exist", kSignature + ihdr(10, 10, 8, 2, 2) + iend, "μη έγκυρη κεφαλίδα PNG"},
      {"no pixels", kSignature + ihdr(0, 10, 8, 2, 0) + iend, "μη έγκυρες διαστάσεις"},
      {"no image data", header + iend, "τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της"},
      // A JPEG's decoder reserves its blocks (and their coefficients) as the frame asks.
      {"a JPEG of 64 × 64 whose frame says 4096 × 4096", jpeg_claiming(jpeg_of(64, 64), 4096, 4096),
       "τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της"},
      {"a JPEG segment claiming more than the file",
       [] {
         std::string j = jpeg_of(64, 64);
         auto dqt = j.find("\xFF\xDB");
         j[dqt + 2] = j[dqt + 3] = '\xFF';
         return j;
       }(),
       "το τμήμα «FFDB» δηλώνει 65535 byte, περισσότερα απ' όσα έχει το αρχείο"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoded = decode_image(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
    EXPECT_EQ(std::get<std::string>(decoded), std::string("Η εικόνα δεν διαβάζεται: ") + c.message);
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(c.bytes)));
  }

  // Files a writer may make still decode: interlaced and packed pixels (their data is
  // exactly what the check counts), data in several chunks with others between them,
  // bytes after IEND, Apple's raw-deflate variant.
  auto grey4 = [](int x, int y) { return static_cast<unsigned>((x * 3 + y) % 16); };
  auto rgb = [](int x, int y) { return static_cast<unsigned>((x * 19) << 16 | (y * 30) << 8 | ((x + y) * 9)); };
  const std::string split = zlib_of(scanlines(13, 7, 24, false, rgb));
  const std::string raw_deflate = split.substr(2, split.size() - 6);
  struct Good {
    const char* what;
    std::string bytes;
    int w, h;
    std::function<unsigned(int, int)> rgb;  // the expected colour of (x, y)
  };
  auto grey_as_rgb = [&](int x, int y) { unsigned v = grey4(x, y) * 17; return v << 16 | v << 8 | v; };
  const Good good[] = {
      {"interlaced RGB, 13 × 7", kSignature + ihdr(13, 7, 8, 2, 1) + chunk("IDAT", zlib_of(scanlines(13, 7, 24, true, rgb))) + iend,
       13, 7, rgb},
      {"interlaced 4-bit grey, 9 × 10",
       kSignature + ihdr(9, 10, 4, 0, 1) + chunk("IDAT", zlib_of(scanlines(9, 10, 4, true, grey4))) + iend, 9, 10, grey_as_rgb},
      {"4-bit grey, 9 × 10", kSignature + ihdr(9, 10, 4, 0, 0) + chunk("IDAT", zlib_of(scanlines(9, 10, 4, false, grey4))) + iend,
       9, 10, grey_as_rgb},
      {"interlaced, one pixel", kSignature + ihdr(1, 1, 8, 2, 1) + chunk("IDAT", zlib_of(scanlines(1, 1, 24, true, rgb))) + iend,
       1, 1, rgb},
      {"data in three chunks, a text chunk between, bytes after the end",
       kSignature + ihdr(13, 7, 8, 2, 0) + chunk("IDAT", split.substr(0, 5)) + chunk("tEXt", "a\0b") +
           chunk("IDAT", split.substr(5, 10)) + chunk("IDAT", split.substr(15)) + iend + "trailing",
       13, 7, rgb},
      {"Apple's variant", kSignature + chunk("CgBI", "\x50\x00\x20\x02") + ihdr(13, 7, 8, 2, 0) + chunk("IDAT", raw_deflate) + iend,
       13, 7, rgb},
  };
  {
    // JPEG files ffmpeg wrote, kept in tests/fixtures/images, decode to their size:
    //   testsrc_16x8.jpg  ffmpeg -f lavfi -i testsrc=size=16x8 -frames:v 1 -q:v 5 file   (4:2:0 colour)
    //   grey_12x10.jpg    ffmpeg -f lavfi -i testsrc=size=12x10 -frames:v 1 -pix_fmt gray file
    for (auto [name, w, h] : {std::tuple{"testsrc_16x8.jpg", 16, 8}, std::tuple{"grey_12x10.jpg", 12, 10}}) {
      std::ifstream in(std::string(ORVANTA_TESTS_DIR) + "/fixtures/images/" + name, std::ios::binary);
      auto decoded = decode_image(std::string((std::istreambuf_iterator<char>(in)), {}));
      ASSERT_TRUE(std::holds_alternative<RgbaImage>(decoded)) << name << ": " << std::get<std::string>(decoded);
      EXPECT_EQ(std::get<RgbaImage>(decoded).width, w);
      EXPECT_EQ(std::get<RgbaImage>(decoded).height, h);
    }
  }
  for (const auto& g : good) {
    SCOPED_TRACE(g.what);
    auto decoded = decode_image(g.bytes);
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(decoded)) << std::get<std::string>(decoded);
    const RgbaImage& img = std::get<RgbaImage>(decoded);
    ASSERT_EQ(img.width, g.w);
    ASSERT_EQ(img.height, g.h);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        const unsigned char* p = &img.pixels[static_cast<std::size_t>((y * g.w + x) * 4)];
        unsigned want = g.rgb(x, y);
        ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                  (std::vector<int>{static_cast<int>(want >> 16 & 0xFF), static_cast<int>(want >> 8 & 0xFF),
                                    static_cast<int>(want & 0xFF), 255}))
            << x << "," << y;
      }
  }
}

TEST(LogoStored, DecodeHashAndPreviewFigures) {
  std::string url = std::string(LOGO_PREFIX) + encode_base64(png_of(solid(600, 200, 1, 2, 3)));
  auto image = decode_logo_data_url(url);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 600);
  EXPECT_EQ(image->height, 200);
  EXPECT_EQ((std::vector<unsigned char>(image->pixels.begin(), image->pixels.begin() + 4)),
            (std::vector<unsigned char>{1, 2, 3, 255}));
  // The media type is not looked at; only what follows the first comma.
  EXPECT_TRUE(decode_logo_data_url("x," + url.substr(LOGO_PREFIX.size())));
  EXPECT_FALSE(decode_logo_data_url(url.substr(LOGO_PREFIX.size())));  // no comma
  EXPECT_FALSE(decode_logo_data_url("data:image/png;base64,@@@@"));
  EXPECT_FALSE(decode_logo_data_url(""));

  EXPECT_EQ(decode_base64("aGVsbG8="), std::optional<std::string>("hello"));
  EXPECT_EQ(decode_base64("aGVsbG8"), std::optional<std::string>("hello"));
  EXPECT_FALSE(decode_base64("aGVs bG8="));
  EXPECT_FALSE(decode_base64("a"));

  EXPECT_EQ(logo_text_hash("a"), 0xaf63dc4c8601ec8cull);  // the FNV-1a reference value
  EXPECT_NE(logo_text_hash(url), logo_text_hash(url + "A"));

  EXPECT_NEAR(logo_preview_scale(600, 200), 0.23f, 1e-6);
  EXPECT_EQ(static_cast<int>(600 * logo_preview_scale(600, 200)), 138);
  EXPECT_FLOAT_EQ(logo_preview_scale(100, 40), 1.0f);
  EXPECT_EQ(logo_size_label(600, 200, 4096), "600×200 px, 3 KB");
  EXPECT_EQ(logo_size_label(100, 40, 1365), "100×40 px, 0 KB");
}

class LogoPicker : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_logo_" + test_env::pid());
  std::optional<std::filesystem::path> answer;
  std::vector<platform::FileDialog> asked;
  AdminState a;
  void SetUp() override {
    std::filesystem::create_directories(dir);
    platform::set_file_dialog_for_tests([this](const platform::FileDialog& d) {
      asked.push_back(d);
      return answer;
    });
    a.admin_form.kind = AdminResource::Settings;
    a.admin_form.record = Json{{"logo", "data:old"}, {"company", "Α"}};
  }
  void TearDown() override {
    platform::set_file_dialog_for_tests({});
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path write(const char* name, const std::string& bytes) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

TEST_F(LogoPicker, OpensOneImageFilterAndFillsTheForm) {
  answer = write("logo.png", png_of(solid(1200, 300, 0, 90, 160)));
  pick_logo(a);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].save);
  ASSERT_EQ(asked[0].filters.size(), 1u);
  EXPECT_EQ(asked[0].filters[0].name, "Εικόνα");
  EXPECT_EQ(asked[0].filters[0].extensions, (std::vector<std::string>{"png", "jpg", "jpeg"}));
  std::string logo = a.admin_form.record["logo"];
  EXPECT_EQ(logo.rfind(LOGO_PREFIX, 0), 0u);
  int h = 0;
  EXPECT_EQ(read_back_size(logo, h), 600);
  EXPECT_EQ(h, 150);
  EXPECT_TRUE(a.admin_error.empty());
}

TEST_F(LogoPicker, CancelHostileFileAndClosedForm) {
  answer.reset();
  pick_logo(a);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");
  EXPECT_TRUE(a.admin_error.empty());

  answer = write("notes.png", "just some text\n");
  pick_logo(a);
  EXPECT_EQ(a.admin_error, "Η εικόνα δεν διαβάζεται: δεν είναι εικόνα PNG ή JPEG");
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");

  answer = write("huge.png", png_header_only(60000, 60000));
  pick_logo(a);
  EXPECT_EQ(a.admin_error, "Η εικόνα δεν διαβάζεται: 60000×60000 px, πάνω από 4096×4096");

  answer = dir / "missing.jpg";
  pick_logo(a);
  EXPECT_EQ(a.admin_error.rfind("Η εικόνα δεν διαβάζεται: ", 0), 0u);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");

  // The answer of a form that closed in the meantime goes nowhere.
  answer = write("ok.png", png_of(solid(10, 10, 1, 1, 1)));
  a.admin_error.clear();
  a.admin_form.kind = AdminResource::Users;
  pick_logo(a);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");
  EXPECT_TRUE(a.admin_error.empty());
}
