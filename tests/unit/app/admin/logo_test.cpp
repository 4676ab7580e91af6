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

#include <cstdio>  // before jpeglib.h, which needs FILE
#include <jpeglib.h>
#include <png.h>

#include "app/admin/logo.h"
#include "app/export/base64.h"
#include "platform/platform.h"
#include "test_env.h"

// stb_image_write's deflate, exported by libstb but declared only in its implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace {
// Write callback for stb: the context is the output string. The writer may deliver a file in
// several pieces, so each piece is appended and the string must start empty.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Builds the rows without padding, four bytes to a pixel in the order R, G, B, A, which is the
// layout the encoder, the resizer and the pixel checks below index into. A pixel is opaque unless
// an alpha is given.
RgbaImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
  RgbaImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, a});
  return img;
}

// The last argument is the row stride in bytes, width times 4, so the pixel vector must hold width
// × height × 4 bytes: stb reads that many without knowing the vector's size.
std::string png_of(const RgbaImage& img) {
  std::string out;
  stbi_write_png_to_func(append, &out, img.width, img.height, 4, img.pixels.data(), img.width * 4);
  return out;
}

std::string jpeg_of(int w, int h) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
  // A repeatable pattern instead of a flat colour gives the scan real coded data, so cutting the
  // file in half removes picture data. The values run 0, 37, 74 and so on, and wrap at index 7,
  // where 259 becomes 3.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37 % 256);
  std::string out;
  stbi_write_jpg_to_func(append, &out, w, h, 3, px.data(), 90);
  return out;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit, low bit first, starting from all ones
// and inverted at the end. A wrong value here would make the built files fail for a reason other
// than the one under test.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // Subtracting the low bit from zero gives all ones when it is 1 and zero when it is 0, so the
    // polynomial is mixed in exactly when a 1 is shifted out, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
// PNG stores its integers with the most significant byte first: 13 becomes 00 00 00 0D.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// A PNG that ends after its header chunk, whatever size that header claims.
std::string png_header_only(std::uint32_t w, std::uint32_t h) {
  // The explicit length 5 keeps the zero bytes, at which a plain C string would stop. They read: 8
  // bits a sample, colour type 6 (RGBA), then compression, filter and interlace all 0. With the
  // two sizes that makes the 13 bytes announced below.
  std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  // The CRC covers the chunk's type and body but not its length field. It is correct even for
  // absurd sizes, so a refusal comes from the size or the missing data, not from the checksum.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// The JPEG with the size in its frame header replaced.
std::string jpeg_claiming(std::string jpeg, std::uint16_t w, std::uint16_t h) {
  // FF C0 opens a baseline frame header: two marker bytes, two of length, one of precision, then
  // the height and the width. That puts the height at offsets 5 and 6 and the width at 7 and 8. A
  // width of 5000 is 0x1388, written as 13 88. The scan data is left alone, so it no longer
  // matches the claimed size.
  auto sof = jpeg.find("\xFF\xC0");
  // A file without that marker, such as a progressive one, gives an empty string.
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(h >> 8);
  jpeg[sof + 6] = static_cast<char>(h & 0xFF);
  jpeg[sof + 7] = static_cast<char>(w >> 8);
  jpeg[sof + 8] = static_cast<char>(w & 0xFF);
  return jpeg;
}

// A PNG chunk: length (the true one unless given), type, body, CRC.
std::string chunk(std::string_view type, std::string_view body, std::optional<std::uint32_t> length = std::nullopt) {
  // The CRC is taken over the type and the real body even when a false length is given, so the
  // length field is the one thing wrong with such a chunk.
  std::string typed = std::string(type) + std::string(body);
  return be32(length ? *length : static_cast<std::uint32_t>(body.size())) + typed + be32(crc32(typed));
}
// The two fixed zeros are the compression and filter methods, the only values PNG defines. The
// other fields are written unchecked, which lets the cases ask for colour types, depths and
// interlace methods that do not exist.
std::string ihdr(std::uint32_t w, std::uint32_t h, int depth, int colour, int interlace) {
  return chunk("IHDR", be32(w) + be32(h) +
                           std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0, static_cast<char>(interlace)});
}
const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// The compressor returns a malloc'd buffer and its length through n. The bytes are copied out by
// length, since they may contain zeros, and the buffer is then freed here. The const_cast is there
// because the C function takes a non-const pointer.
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
  // One pass takes every dx-th pixel of every dy-th row, starting at (x0, y0). A plain image is a
  // single pass from the origin with steps of 1.
  auto pass = [&](int x0, int y0, int dx, int dy) {
    for (int y = y0; y < h; y += dy) {
      // An Adam7 pass without columns has no rows either, so not even a filter byte may be
      // written. For a 1 × 1 image just the first pass gives output; a stray byte from the other
      // six would make the data longer than the image.
      if (x0 >= w) return;
      raw.push_back(0);
      std::uint64_t bits = 0;
      int held = 0;
      for (int x = x0; x < w; x += dx) {
        // Pixels enter from the right and leave from the top of the held bits, so the leftmost
        // pixel lands in the highest bits of its byte. The mask is computed in 64 bits because bpp
        // can be 32, and shifting a 32-bit value by 32 is undefined.
        bits = (bits << bpp) | (value(x, y) & ((std::uint64_t{1} << bpp) - 1));
        held += bpp;
        while (held >= 8) {
          raw.push_back(static_cast<char>((bits >> (held - 8)) & 0xFF));
          held -= 8;
        }
      }
      // Each row starts on a byte boundary, so a partly filled last byte is padded with low zero
      // bits. Nine pixels of 4 bits are 36 bits: four whole bytes, then a half byte shifted left
      // by 4.
      if (held > 0) raw.push_back(static_cast<char>((bits << (8 - held)) & 0xFF));
    }
  };
  if (!interlaced) {
    pass(0, 0, 1, 1);
  } else {
    // Each entry is {first x, first y, x step, y step} of one Adam7 pass. Together the seven reach
    // each pixel exactly once, and their order is the order of the data in the file.
    const int p[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& q : p) pass(q[0], q[1], q[2], q[3]);
  }
  return raw;
}

// A JPEG written by libjpeg itself, of the kinds cameras and editors write, from a pixel
// function giving 1, 3 or 4 components (packed high byte first).
struct JpegKind {
  // Also selects the input colour space: 1 is grey, 3 is RGB, any other value is treated as CMYK.
  // The pixel function has to pack the same number of bytes.
  int components = 3;
  J_COLOR_SPACE kept = JCS_YCbCr;  // the colour space in the file
  bool progressive = false;
  bool arithmetic = false;
  bool subsampled = true;  // 4:2:0, or every component at full size
  int restart_rows = 0;
  std::vector<jpeg_scan_info> scans;  // a scan script of its own
};
std::string libjpeg_file(int w, int h, const JpegKind& k, const std::function<unsigned(int, int)>& px) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error manager must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error, so a bad JpegKind stops the
  // whole test program instead of failing one case.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  // libjpeg allocates this buffer and may replace it with a larger one while writing, so buf and
  // size are dependable only after jpeg_finish_compress. The caller then owns the buffer and
  // releases it with free.
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = k.components;
  c.in_color_space = k.components == 1 ? JCS_GRAYSCALE : k.components == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults are derived from the input colour space and component count set above, and they
  // overwrite the other parameters, so this call has to come after those and before the settings
  // below.
  jpeg_set_defaults(&c);
  // Choosing the file's colour space resets the sampling factors of the components. The loop that
  // sets them to 1 therefore has to follow it, or the image would stay subsampled.
  jpeg_set_colorspace(&c, k.kept);
  // Quality 100 brings the quantisation steps down to 1, which is what lets the pixel checks use a
  // tolerance of 3.
  jpeg_set_quality(&c, 100, TRUE);
  if (!k.subsampled)
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (k.progressive) jpeg_simple_progression(&c);
  // A script given in the kind replaces any made by jpeg_simple_progression. libjpeg keeps just
  // the pointer, so the vector must stay alive and unchanged until compression ends; it belongs to
  // the caller's JpegKind, which does.
  if (!k.scans.empty()) {
    c.scan_info = k.scans.data();
    c.num_scans = static_cast<int>(k.scans.size());
  }
  c.arith_code = k.arithmetic ? TRUE : FALSE;
  c.restart_in_rows = k.restart_rows;
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * static_cast<std::size_t>(k.components));
  // jpeg_write_scanlines advances next_scanline, so the library's own counter drives the loop, one
  // row at a time.
  while (c.next_scanline < c.image_height) {
    int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < w; ++x) {
      // The value is unpacked from its highest used byte down: with three components 0xAABBCC
      // gives AA, BB, CC through shifts of 16, 8 and 0, and with one component the low byte is the
      // sample.
      unsigned v = px(x, y);
      for (int i = 0; i < k.components; ++i)
        row[static_cast<std::size_t>(x * k.components + i)] = static_cast<unsigned char>(v >> (8 * (k.components - 1 - i)));
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string out(reinterpret_cast<const char*>(buf), size);
  std::free(buf);
  return out;
}

// The JPEG with the byte at `offset` after the first `marker` (0xFF, code) set to `value`.
std::string jpeg_with(std::string jpeg, std::string_view marker, std::size_t offset, unsigned char value) {
  // The offset counts from the marker's own FF byte, so 2 and 3 are the segment's length and 4 is
  // its first content byte. A missing marker gives an empty string, which passes through nested
  // calls unchanged and is caught where the cases are run.
  auto at = jpeg.find(marker);
  if (at == std::string::npos) return {};
  jpeg[at + offset] = static_cast<char>(value);
  return jpeg;
}

// A zlib stream of `zeros` zero bytes (a literal, then copies of 258 at distance 1, in one
// block of the fixed codes), some 13 bits for every 258 bytes: a decompression bomb.
std::string zlib_zeros(std::uint64_t zeros) {
  std::string out("\x78\x01", 2);
  std::uint64_t acc = 0;
  int held = 0;
  auto put = [&](std::uint32_t bits, int n) {  // LSB first
    // Collects bits from the low end of acc and emits a byte whenever eight are ready, which is
    // deflate's order for header fields.
    acc |= static_cast<std::uint64_t>(bits) << held;
    held += n;
    while (held >= 8) {
      out.push_back(static_cast<char>(acc & 0xFF));
      acc >>= 8;
      held -= 8;
    }
  };
  auto code = [&](std::uint32_t c, int n) {  // Huffman codes go most significant bit first
    std::uint32_t r = 0;
    // Reverses the n bits so that put, which sends the lowest bit first, sends the code's highest
    // bit first. The literal code 00110000 is handed on as 00001100.
    for (int i = 0; i < n; ++i) r |= ((c >> i) & 1u) << (n - 1 - i);
    put(r, n);
  };
  put(1, 1);        // the last block
  put(1, 2);        // of the fixed codes
  code(0x30, 8);    // literal 0
  // After the first literal the rest is made of whole copies of 258, so the result can fall short
  // of the request by up to 257 bytes. For 128 MiB that is 520,223 copies and 134,217,535 bytes,
  // 193 fewer than asked. The argument must be at least 1, since the subtraction is unsigned.
  std::uint64_t n = (zeros - 1) / 258;
  for (std::uint64_t i = 0; i < n; ++i) {
    // In the fixed code table 11000101 is symbol 285, a length of 258 without extra bits. With the
    // 5 bits of the distance that makes 13 bits a copy.
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  code(0, 7);       // end of block
  if (held > 0) put(0, 8 - held);
  std::uint64_t total = 1 + n * 258;
  // Adler-32 keeps two sums. Zero bytes leave the first at its starting 1, and the second grows by
  // that 1 for each byte, so it equals the byte count modulo 65521. The checksum thus needs no
  // pass over the data.
  std::uint32_t adler = static_cast<std::uint32_t>((total % 65521) << 16 | 1);
  out += be32(adler);
  return out;
}

// The image in a PNG as libpng's own simplified reader sees it: not our decoding code.
struct PngRead {
  // Stays false on both early returns, so the size and pixels are to be used only when it is true.
  bool ok = false;
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};
PngRead read_with_libpng(const std::string& bytes) {
  PngRead r;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return r;
  // The format has to be chosen after the header is read and before PNG_IMAGE_SIZE, which computes
  // the buffer from it. RGBA gives four bytes a pixel whatever the file itself holds.
  image.format = PNG_FORMAT_RGBA;
  r.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, r.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return r;
  }
  r.ok = true;
  r.width = static_cast<int>(image.width);
  r.height = static_cast<int>(image.height);
  return r;
}

// Reads in binary mode so that no byte is translated. A missing fixture gives an empty string
// rather than an error, which is why the caller asserts that the content is not empty.
std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(ORVANTA_TESTS_DIR) + "/fixtures/images/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Returns the width and hands back the height through h, both from the image header without
// decoding pixels. The URL must begin with LOGO_PREFIX, whose length is cut off without comparing
// the text.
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
  // The expected scale is the smallest of 600/w, 200/h and 1. For 300 × 400 the height decides:
  // 200/400 gives 150 × 200. For 601 × 200 the height would be 199.67 and rounds to 200. For 10 ×
  // 4096 the width would be 0.49, and for 4096 × 1 the height 0.15; both are held at 1, since an
  // image needs at least one pixel each way.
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
  // Alternating black and white is the hardest input for the negative lobes: a sum outside 0 to
  // 255 that wrapped would jump to the opposite end. The mean is 127.5, and the results must stay
  // in a wide band around it.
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
  // By symmetry both pixels weigh the same, so alpha is 255/2 = 127.5, rounded to 128. Colours are
  // weighted by alpha: the red pixel has none and adds 0, while blue comes back at its full 255
  // instead of being halved.
  auto blend = resize_lanczos3(clear, 1, 1);
  ASSERT_TRUE(blend);
  EXPECT_EQ(blend->pixels[0], 0);
  EXPECT_EQ(blend->pixels[2], 255);
  EXPECT_EQ(blend->pixels[3], 128);
  // An image without pixels gives no result.
  EXPECT_FALSE(resize_lanczos3(RgbaImage{}, 1, 1));
}

TEST(LogoSize, BoundaryOfTheDataUrl) {
  Json record = Json{{"logo", "old"}};
  std::string exact(LOGO_MAX_CHARS, 'A');
  // The returned value is the refusal text, so an empty optional means accepted. A URL of exactly
  // LOGO_MAX_CHARS still passes, and one character more does not.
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
    // A fixed generator makes the same noise on each run, using unsigned wrap-around and taking
    // the top byte of each state. The 480,000 bytes barely shrink in a PNG and would be 640,000
    // characters in base64, well over the 300,000 allowed.
    s = s * 1664525u + 1013904223u;
    noise.pixels.push_back(static_cast<unsigned char>(s >> 24));
  }
  LogoOutcome big = logo_from_file_bytes(png_of(noise));
  // Making the logo succeeds even when the result is too long. The length limit is applied by
  // accept_logo_url alone, so a caller must still pass the URL through it before storing.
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
  // The size cases sit next to the limit as well as far beyond it: 4097 is one pixel over 4096,
  // and one side over is enough although the other is tiny. The fixed messages also show that the
  // size is judged from the header, before the missing or mismatched picture data is noticed.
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
      // No decoder sees more bytes than a picked file may have, a stored logo included.
      {"a valid PNG padded past 64 MB", png_of(solid(4, 4, 9, 9, 9)) + std::string(64u << 20, '\0'),
       "το αρχείο είναι πάνω από 64 MB"},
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
    // The whole chain passes the decoder's text on unchanged, so the user reads the same reason
    // that decode_image gives.
    EXPECT_EQ(logo.text, why) << c.what;
    // The same bytes stored on the server cannot be shown, and nothing else happens.
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(c.bytes))) << c.what;
  }
  // The unaltered JPEG decodes, so the cases made from it fail because of their alteration.
  auto good = decode_image(jpeg);
  ASSERT_TRUE(std::holds_alternative<RgbaImage>(good));
  EXPECT_EQ(std::get<RgbaImage>(good).width, 64);
}

// Files whose chunks or frame ask for more than the file holds. Each of these once made the
// decoder reserve what the file asked for; the decoders' limits refuse them now, with the
// same texts.
TEST(LogoDecode, ChunksCannotAskForMoreThanTheFileHolds) {
  const std::string header = kSignature + ihdr(100, 100, 8, 6, 0);
  // 282 bytes whose data chunk claims 1 GiB.
  std::string gigabyte = header + chunk("IDAT", std::string(241, 'x'), 1u << 30).substr(0, 249);
  // The header is 33 bytes: 8 of signature and a 25-byte IHDR chunk. The data chunk is cut at 249,
  // which is 4 of length, 4 of type and the 241 body bytes, leaving its CRC out.
  ASSERT_EQ(gigabyte.size(), 282u);
  // 100 rows of one filter byte and 400 pixel bytes, 40,100 in all, exactly what the 100 × 100
  // RGBA header calls for. Cases using this data can therefore fail only through their chunks.
  const std::string pixels = zlib_of(scanlines(100, 100, 32, false, [](int x, int y) { return (x * 7u + y) * 0x01010101u; }));
  const std::string iend = chunk("IEND", "");
  // A 4096 × 4096 RGBA image of 16-bit samples (128 MiB of scanlines) in a few bytes.
  const std::string tiny_data = zlib_of(std::string(1000, '\0'));
  // 64 × 64 grey pixels (4,160 bytes of scanlines) whose data inflates to 1 MB.
  const std::string bomb = zlib_of(std::string(1'000'000, '\0'));
  // Checks the premise of the case: the file itself is small, and the excess appears only when the
  // data is inflated.
  ASSERT_LT(bomb.size(), 20'000u);
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // after "Η εικόνα δεν διαβάζεται: "
  };
  // The messages show which check comes first. A chunk must fit in the file together with its CRC:
  // the case cut inside the CRC has its whole body and two of the four CRC bytes, and is still
  // refused as claiming too much. A type of unprintable bytes is shown as question marks, so that
  // the message stays readable.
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
         // The two bytes after the marker are the segment's length; FF FF makes it 65535, far
         // beyond the end of this small file.
         j[dqt + 2] = j[dqt + 3] = '\xFF';
         return j;
       }(),
       "το τμήμα «FFDB» δηλώνει 65535 byte, περισσότερα απ' όσα έχει το αρχείο"},
      // Not PNG files as the format has them, refused by libpng (the decoder before it took them).
      {"image data in two runs with a text chunk between",
       kSignature + ihdr(100, 100, 8, 6, 0) + chunk("IDAT", pixels.substr(0, 50)) + chunk("tEXt", "a\0b") +
           chunk("IDAT", pixels.substr(50)) + iend,
       "τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της"},
      {"Apple's variant (CgBI before the header, raw deflate)",
       kSignature + chunk("CgBI", "\x50\x00\x20\x02") + ihdr(100, 100, 8, 6, 0) + chunk("IDAT", pixels.substr(2)) + iend,
       "η εικόνα δεν αρχίζει με την κεφαλίδα της (IHDR)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoded = decode_image(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
    EXPECT_EQ(std::get<std::string>(decoded), std::string("Η εικόνα δεν διαβάζεται: ") + c.message);
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(c.bytes)));
  }

  // Files a writer may make still decode: interlaced and packed pixels, data in several
  // chunks, bytes after IEND.
  auto grey4 = [](int x, int y) { return static_cast<unsigned>((x * 3 + y) % 16); };
  // The factors keep each channel below 256 within 13 × 7: at most 228, 180 and 162. A larger
  // image would carry one channel into the next and spoil the expected colours.
  auto rgb = [](int x, int y) { return static_cast<unsigned>((x * 19) << 16 | (y * 30) << 8 | ((x + y) * 9)); };
  const std::string split = zlib_of(scanlines(13, 7, 24, false, rgb));
  struct Good {
    const char* what;
    std::string bytes;
    int w, h;
    std::function<unsigned(int, int)> rgb;    // the expected colour of (x, y)
    std::function<unsigned(int, int)> alpha;  // and its opacity; none: opaque
  };
  // Multiplying by 17 repeats the 4-bit value in both halves of the byte, so 0 stays 0 and 15
  // becomes 255.
  auto grey_as_rgb = [&](int x, int y) { unsigned v = grey4(x, y) * 17; return v << 16 | v << 8 | v; };
  // 16-bit RGBA: each sample's high byte is what is shown.
  std::string rgba16;
  for (int y = 0; y < 4; ++y) {
    rgba16.push_back(0);
    for (int x = 0; x < 5; ++x) {
      unsigned v = rgb(x, y);
      // Each sample is written high byte first with a fixed low byte of 0x5A, which must not show
      // in the decoded value. The fourth sample is the opacity, x × 60, as in ramp_alpha.
      for (unsigned sample : {v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF, static_cast<unsigned>(x * 60)})
        rgba16 += {static_cast<char>(sample), static_cast<char>(0x5A)};
    }
  }
  auto ramp_alpha = [](int x, int) { return static_cast<unsigned>(x * 60); };
  // Four palette colours, the first two partly transparent.
  const unsigned palette[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x102030};
  std::string plte;
  for (unsigned c : palette) plte += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
  auto index = [](int x, int y) { return static_cast<unsigned>((x + y) % 4); };
  auto palette_rgb = [&](int x, int y) { return palette[index(x, y)]; };
  // The tRNS chunk below has two entries, 0 and 128, for four colours. Palette entries beyond its
  // end are opaque, hence 255 for indices 2 and 3.
  auto palette_alpha = [&](int x, int y) { return index(x, y) == 0 ? 0u : index(x, y) == 1 ? 128u : 255u; };
  // Grey sits in the high byte and opacity in the low one, matching the file's order for 16 bits a
  // pixel. Pixel (1, 0) has grey 50 and opacity 215.
  auto grey_alpha = [](int x, int y) { return static_cast<unsigned>((x * 50 + y) << 8 | (255 - x * 40)); };
  auto grey_alpha_rgb = [&](int x, int y) { unsigned v = grey_alpha(x, y) >> 8; return v << 16 | v << 8 | v; };
  auto grey_alpha_alpha = [&](int x, int y) { return grey_alpha(x, y) & 0xFF; };
  std::string wrong_crc = chunk("IDAT", split);
  // Flipping bits of the last CRC byte always changes it, so the checksum is certain to be wrong
  // while the data stays intact.
  wrong_crc.back() = static_cast<char>(wrong_crc.back() ^ 0x55);
  // The stream split over three chunks is cut at bytes 5 and 15, in the middle of compressed data,
  // so the pieces have to be joined before inflating. An entry without an alpha function expects
  // opaque pixels.
  const Good good[] = {
      {"interlaced RGB, 13 × 7", kSignature + ihdr(13, 7, 8, 2, 1) + chunk("IDAT", zlib_of(scanlines(13, 7, 24, true, rgb))) + iend,
       13, 7, rgb},
      {"interlaced 4-bit grey, 9 × 10",
       kSignature + ihdr(9, 10, 4, 0, 1) + chunk("IDAT", zlib_of(scanlines(9, 10, 4, true, grey4))) + iend, 9, 10, grey_as_rgb},
      {"4-bit grey, 9 × 10", kSignature + ihdr(9, 10, 4, 0, 0) + chunk("IDAT", zlib_of(scanlines(9, 10, 4, false, grey4))) + iend,
       9, 10, grey_as_rgb},
      {"interlaced, one pixel", kSignature + ihdr(1, 1, 8, 2, 1) + chunk("IDAT", zlib_of(scanlines(1, 1, 24, true, rgb))) + iend,
       1, 1, rgb},
      {"data in three chunks, bytes after the end",
       kSignature + ihdr(13, 7, 8, 2, 0) + chunk("IDAT", split.substr(0, 5)) + chunk("IDAT", split.substr(5, 10)) +
           chunk("IDAT", split.substr(15)) + iend + "trailing",
       13, 7, rgb},
      {"16-bit RGBA, 5 × 4", kSignature + ihdr(5, 4, 16, 6, 0) + chunk("IDAT", zlib_of(rgba16)) + iend, 5, 4, rgb, ramp_alpha},
      {"a palette with transparency, 6 × 3",
       kSignature + ihdr(6, 3, 8, 3, 0) + chunk("PLTE", plte) + chunk("tRNS", std::string("\x00\x80", 2)) +
           chunk("IDAT", zlib_of(scanlines(6, 3, 8, false, index))) + iend,
       6, 3, palette_rgb, palette_alpha},
      {"grey with alpha, 4 × 3", kSignature + ihdr(4, 3, 8, 4, 0) + chunk("IDAT", zlib_of(scanlines(4, 3, 16, false, grey_alpha))) + iend,
       4, 3, grey_alpha_rgb, grey_alpha_alpha},
      {"a wrong checksum (as the decoder before, it is not looked at)", kSignature + ihdr(13, 7, 8, 2, 0) + wrong_crc + iend, 13, 7,
       rgb},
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
    // Reading the text out of an image result would throw, but the streamed message is evaluated
    // only when the assertion has failed, and then the variant does hold the text.
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(decoded)) << std::get<std::string>(decoded);
    const RgbaImage& img = std::get<RgbaImage>(decoded);
    ASSERT_EQ(img.width, g.w);
    ASSERT_EQ(img.height, g.h);
    for (int y = 0; y < g.h; ++y)
      for (int x = 0; x < g.w; ++x) {
        // Pixels are stored row by row without padding, so (x, y) begins at (y × width + x) × 4.
        const unsigned char* p = &img.pixels[static_cast<std::size_t>((y * g.w + x) * 4)];
        unsigned want = g.rgb(x, y);
        int alpha = g.alpha ? static_cast<int>(g.alpha(x, y)) : 255;
        // Comparing the four channels as one vector makes a failure print the whole pixel, both
        // found and expected.
        ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}),
                  (std::vector<int>{static_cast<int>(want >> 16 & 0xFF), static_cast<int>(want >> 8 & 0xFF),
                                    static_cast<int>(want & 0xFF), alpha}))
            << x << "," << y;
      }
  }
}

// Each kind of corrupt chunk or marker, cut files, wrong and too large sizes, a bomb: the
// decoders refuse them, in the program's words where it has them, else in their own.
TEST(LogoDecode, DecodersRefuseCorruptChunksAndMarkers) {
  const std::string header = kSignature + ihdr(100, 100, 8, 6, 0);
  const std::string raw = scanlines(100, 100, 32, false, [](int x, int y) { return (x * 7u + y) * 0x01010101u; });
  const std::string pixels = zlib_of(raw);
  const std::string iend = chunk("IEND", "");
  std::string bad_filter = raw;
  bad_filter[0] = 9;  // filter types go from 0 to 4
  const std::string bomb = zlib_zeros(128u << 20);  // 128 MiB of zeros for a pixel of 4 bytes
  // The premise of the bomb cases: some 520,000 copies of 13 bits are about 845 KB, for nearly 128
  // MiB inflated.
  ASSERT_LT(bomb.size(), 1'000'000u);

  auto tiles = [](int x, int y) {
    unsigned tx = static_cast<unsigned>(x / 16), ty = static_cast<unsigned>(y / 16);
    return (tx * 40 % 256) << 16 | (ty * 60 % 256) << 8 | ((tx + ty) * 25 % 256);
  };
  // The JPEG cases below overwrite single bytes of this file. In the frame header, offset 4 is the
  // precision and 5 and 6 are the height; in the quantisation segment, 4 holds the table number;
  // in the scan header, 5 is the first component's id. In the Huffman segment, 5 to 20 are the
  // counts of codes by length. The first table has 12 codes, none of 16 bits, so setting offset 20
  // to 255 gives 267, more than the 256 allowed.
  const std::string jpeg = libjpeg_file(64, 48, {}, tiles);
  const std::size_t sos = jpeg.find("\xFF\xDA");
  // The segment length counts its own two bytes, so marker position + 2 + length is the first byte
  // of coded data. The casts to unsigned char keep bytes above 127 from turning negative where
  // char is signed.
  const std::size_t scan = sos + 2 + (static_cast<unsigned char>(jpeg[sos + 2]) << 8 | static_cast<unsigned char>(jpeg[sos + 3]));
  std::string ones = jpeg.substr(0, scan);  // coded data of all 1-bits: no Huffman code is that
  // Inside a scan an FF byte must be followed by 00, or it would be read as a marker. Each pair
  // therefore stands for eight 1-bits, and the loop keeps the scan near its original length.
  for (std::size_t i = scan; i + 2 < jpeg.size(); i += 2) ones += std::string("\xFF\x00", 2);
  ones += "\xFF\xD9";
  // A grey image in 101 scans: its DC in two, then each AC coefficient alone, in two.
  JpegKind many{1, JCS_GRAYSCALE};
  // The fields are the component count, its index, the first and last coefficient, and the
  // previous and current low bit. Going from 0 to 1 sends a coefficient without its lowest bit;
  // the later scans from 1 to 0 add that bit. A refinement must follow the first scan of the same
  // coefficient.
  many.scans.push_back({1, {0}, 0, 0, 0, 1});
  for (int k = 1; k <= 63; ++k) many.scans.push_back({1, {0}, k, k, 0, 1});
  many.scans.push_back({1, {0}, 0, 0, 1, 0});
  for (int k = 1; k <= 36; ++k) many.scans.push_back({1, {0}, k, k, 1, 0});
  // 1 + 63 + 1 + 36 = 101, one more than the longest script that is still decoded, the 100 scans
  // among the valid JPEG files.
  ASSERT_EQ(many.scans.size(), 101u);

  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // after "Η εικόνα δεν διαβάζεται: "
  };
  // Messages in Greek come from the program's own checks before or around the decoder; those in
  // English are the libraries' texts. The sizes are chosen to hit one rule: 771 palette bytes are
  // 257 colours of 3, and the 110 zeros are ten rows of a filter byte and ten indices, so the
  // missing palette is the fault there and not the amount of data.
  const Case cases[] = {
      // PNG
      {"a PNG cut inside its image data", (header + chunk("IDAT", pixels)).substr(0, header.size() + 8 + pixels.size() / 2),
       "το τμήμα «IDAT» δηλώνει " + std::to_string(pixels.size()) + " byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"a PNG cut right after its header", header, "το αρχείο τελειώνει πριν από το τέλος της εικόνας"},
      {"a PNG 4096 pixels wide and 4097 high", kSignature + ihdr(4096, 4097, 8, 6, 0) + chunk("IDAT", pixels) + iend,
       "4096×4097 px, πάνω από 4096×4096"},
      {"a PNG wider than any", kSignature + ihdr(0xFFFFFFFFu, 1, 8, 6, 0) + iend, "4294967295×1 px, πάνω από 4096×4096"},
      {"a decompression bomb: a pixel and 128 MiB of zeros", kSignature + ihdr(1, 1, 8, 2, 0) + chunk("IDAT", bomb) + iend,
       "τα δεδομένα της εικόνας είναι περισσότερα απ' όσα χωρούν οι διαστάσεις της"},
      {"the same bomb, interlaced", kSignature + ihdr(1, 1, 8, 2, 1) + chunk("IDAT", bomb) + iend,
       "τα δεδομένα της εικόνας είναι περισσότερα απ' όσα χωρούν οι διαστάσεις της"},
      {"image data without a zlib header", header + chunk("IDAT", std::string(2, '\0') + pixels.substr(2)) + iend,
       "IDAT: unknown compression method"},
      {"image data of a block type that does not exist", header + chunk("IDAT", std::string("\x78\x9C\x07\x00", 4)) + iend,
       "IDAT: invalid block type"},
      {"a row filter that does not exist", header + chunk("IDAT", zlib_of(bad_filter)) + iend, "bad adaptive filter value"},
      {"palette indices without a palette", kSignature + ihdr(10, 10, 8, 3, 0) + chunk("IDAT", zlib_of(std::string(110, '\0'))) + iend,
       "IDAT: Missing PLTE before IDAT"},
      {"a palette of 257 colours", kSignature + ihdr(10, 10, 8, 3, 0) + chunk("PLTE", std::string(771, '\x10')) + iend,
       "PLTE: invalid"},
      {"a second header", header + ihdr(100, 100, 8, 6, 0) + chunk("IDAT", pixels) + iend, "IHDR: out of place"},
      {"a critical chunk nobody knows", header + chunk("ABCD", "x") + chunk("IDAT", pixels) + iend,
       "ABCD: unhandled critical chunk"},
      // JPEG
      {"a JPEG cut after its headers", jpeg.substr(0, scan), "το αρχείο τελειώνει πριν από το τέλος της εικόνας"},
      {"a JPEG cut inside its scan", jpeg.substr(0, (scan + jpeg.size()) / 2), "το αρχείο τελειώνει πριν από το τέλος της εικόνας"},
      {"a JPEG of no rows", jpeg_with(jpeg_with(jpeg, "\xFF\xC0", 5, 0), "\xFF\xC0", 6, 0), "μη έγκυρες διαστάσεις"},
      {"a JPEG of 65535 × 65535", jpeg_claiming(jpeg, 65535, 65535), "65535×65535 px, πάνω από 4096×4096"},
      {"a JPEG of 4097 × 1", jpeg_claiming(jpeg, 4097, 1), "4097×1 px, πάνω από 4096×4096"},
      {"a Huffman table of more than 256 codes", jpeg_with(jpeg, "\xFF\xC4", 20, 0xFF), "Bogus Huffman table definition"},
      {"a quantisation table numbered 4", jpeg_with(jpeg, "\xFF\xDB", 4, 0x04), "Bogus DQT index 4"},
      {"a scan of a component the frame has not", jpeg_with(jpeg, "\xFF\xDA", 5, 9), "Invalid component ID 9 in SOS"},
      {"12-bit samples", jpeg_with(jpeg, "\xFF\xC0", 4, 12), "Unsupported JPEG data precision 12"},
      {"coded data that is no code", ones, "Corrupt JPEG data: bad Huffman code"},
      {"a JPEG of its start and end markers", std::string("\xFF\xD8\xFF\xD9", 4), "JPEG datastream contains no image"},
      {"a segment of length 1", jpeg_with(jpeg_with(jpeg, "\xFF\xDB", 2, 0), "\xFF\xDB", 3, 1),
       "το τμήμα «FFDB» δηλώνει 1 byte, περισσότερα απ' όσα έχει το αρχείο"},
      {"a progressive JPEG of 101 scans", libjpeg_file(64, 48, many, tiles),
       "τα δεδομένα της εικόνας είναι περισσότερα απ' όσα χωρούν οι διαστάσεις της"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A helper that does not find its marker returns an empty string. Without this check the case
    // would go on with an empty file and be refused for the wrong reason.
    ASSERT_FALSE(c.bytes.empty());
    auto decoded = decode_image(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
    EXPECT_EQ(std::get<std::string>(decoded), std::string("Η εικόνα δεν διαβάζεται: ") + c.message);
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(c.bytes)));
  }
}

// The files on which the fuzz target once stopped inside the old decoder: each refused,
// the same way on every run.
TEST(LogoDecode, FilesThatBrokeTheOldDecoder) {
  const std::pair<const char*, const char*> cases[] = {
      {"logo-wild-read.jpg", "Η εικόνα δεν διαβάζεται: Invalid component ID 3 in SOS"},
      {"logo-huffman-abort.jpg", "Η εικόνα δεν διαβάζεται: Huffman table 0x03 was not defined"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    std::string bytes = read_fixture(name);
    // Tells a missing fixture from a refused one: an empty file would be refused too, with another
    // text.
    ASSERT_FALSE(bytes.empty());
    for (int run = 0; run < 3; ++run) {
      auto decoded = decode_image(bytes);
      ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
      EXPECT_EQ(std::get<std::string>(decoded), message);
    }
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(bytes)));
  }
}

// JPEG files as libjpeg writes them decode to their pixels: sequential and progressive,
// arithmetic coding, restart markers, grey, and Adobe's CMYK in both its forms, up to a
// progressive 4096 × 4096 of four components, the most memory a file within the size limit
// takes.
TEST(LogoDecode, JpegFilesOfEveryKindWritersMake) {
  auto tiles = [](int x, int y) {
    // Flat tiles of 16 × 16 match the blocks that 4:2:0 coding works in, so a tile's colour does
    // not mix with its neighbours' when colour is stored at half size.
    unsigned tx = static_cast<unsigned>(x / 16), ty = static_cast<unsigned>(y / 16);
    return (tx * 40 % 256) << 16 | (ty * 60 % 256) << 8 | ((tx + ty) * 25 % 256);
  };
  auto grey = [](int x, int y) { return static_cast<unsigned>((x / 16 * 50 + y / 16 * 30) % 256); };
  auto cmyk = [](int x, int y) {
    unsigned tx = static_cast<unsigned>(x / 16), ty = static_cast<unsigned>(y / 16);
    // Packed as C, M, Y, K from the high byte down. The last byte stays between 128 and 255, so
    // the colours multiplied by it keep enough range to be told apart.
    return (tx * 40 % 256) << 24 | (ty * 60 % 256) << 16 | ((tx + ty) * 25 % 256) << 8 | (255 - tx * 10 % 128);
  };
  // Adobe's CMYK is kept inverted: each colour is its value times black's.
  auto cmyk_as_rgb = [&](int x, int y) {
    // For the tile at column 1, row 0 the four values are 40, 0, 25 and 245. Multiplying by
    // 245/255 gives 38, 0 and 24, with the division rounding down.
    unsigned v = cmyk(x, y), k = v & 0xFF, rgb = 0;
    for (int i = 0; i < 3; ++i) rgb = rgb << 8 | ((v >> (24 - 8 * i)) & 0xFF) * k / 255;
    return rgb;
  };
  auto grey_as_rgb = [&](int x, int y) { unsigned v = grey(x, y); return v << 16 | v << 8 | v; };
  JpegKind hundred{1, JCS_GRAYSCALE};
  hundred.scans.push_back({1, {0}, 0, 0, 0, 1});
  for (int k = 1; k <= 63; ++k) hundred.scans.push_back({1, {0}, k, k, 0, 1});
  hundred.scans.push_back({1, {0}, 0, 0, 1, 0});
  // One refinement fewer than in the refused file: 1 + 63 + 1 + 35 = 100 scans, the last count
  // that is accepted.
  for (int k = 1; k <= 35; ++k) hundred.scans.push_back({1, {0}, k, k, 1, 0});
  struct Good {
    const char* what;
    JpegKind kind;
    int w, h;
    std::function<unsigned(int, int)> px, rgb;
  };
  // In order: three components kept as YCbCr, progressive, not arithmetic, not subsampled.
  JpegKind progressive_full{3, JCS_YCbCr, true, false, false};
  JpegKind restarts{};
  // With 4:2:0 a row of blocks is 16 pixels high, so the 48 rows of the image form three of them,
  // with restart markers in between.
  restarts.restart_rows = 1;
  const Good good[] = {
      {"sequential, 4:2:0", {}, 64, 48, tiles, tiles},
      {"progressive, 4:4:4", progressive_full, 64, 48, tiles, tiles},
      {"arithmetic coding", {3, JCS_YCbCr, false, true}, 64, 48, tiles, tiles},
      {"a restart marker every row of blocks", restarts, 64, 48, tiles, tiles},
      {"grey", {1, JCS_GRAYSCALE}, 40, 24, grey, grey_as_rgb},
      {"grey in 100 scans", hundred, 40, 24, grey, grey_as_rgb},
      {"CMYK kept as YCCK", {4, JCS_YCCK}, 48, 32, cmyk, cmyk_as_rgb},
      {"CMYK kept as CMYK", {4, JCS_CMYK}, 48, 32, cmyk, cmyk_as_rgb},
      {"progressive CMYK of 4096 × 4096, 4:4:4", {4, JCS_CMYK, true, false, false}, 4096, 4096, cmyk, cmyk_as_rgb},
  };
  for (const auto& g : good) {
    SCOPED_TRACE(g.what);
    // A progressive file needs the coefficients of the whole image held until its last scan. For
    // the largest case that is 4096 × 4096 × 4 components × 2 bytes, or 128 MiB, which the
    // decoder's memory limit has to leave room for.
    auto decoded = decode_image(libjpeg_file(g.w, g.h, g.kind, g.px));
    ASSERT_TRUE(std::holds_alternative<RgbaImage>(decoded)) << std::get<std::string>(decoded);
    const RgbaImage& img = std::get<RgbaImage>(decoded);
    ASSERT_EQ(img.width, g.w);
    ASSERT_EQ(img.height, g.h);
    // Inside each tile (JPEG is lossy at its edges), every 7th pixel.
    for (int y = 4; y < g.h; y += 7)
      for (int x = 4; x < g.w; x += 7) {
        // Keeps positions 4 to 11 within a tile, in both directions. Along a row x takes 4, 11,
        // 18, 25 and so on; 18 is position 2 of its tile and is skipped, 25 is position 9 and is
        // compared.
        if (x % 16 < 4 || x % 16 > 11 || y % 16 < 4 || y % 16 > 11) continue;
        const unsigned char* p = &img.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(g.w) + static_cast<std::size_t>(x)) * 4];
        unsigned want = g.rgb(x, y);
        for (int i = 0; i < 3; ++i) ASSERT_NEAR(p[i], (want >> (16 - 8 * i)) & 0xFF, 3) << x << "," << y << " channel " << i;
        ASSERT_EQ(p[3], 255);
      }
  }
}

// A valid PNG and a valid JPEG in, a PNG out that fits 600 × 200 and holds the picture:
// read back by libpng's own reader.
TEST(LogoFit, ValidFilesBecomeAPngThatFits) {
  // The left half is opaque and the right half has another red and an alpha of 128, so the check
  // sees whether both colour and transparency survive the resize.
  RgbaImage half{1200, 300, {}};
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 1200; ++x)
      half.pixels.insert(half.pixels.end(), {static_cast<unsigned char>(x < 600 ? 200 : 20), 90, 40,
                                             static_cast<unsigned char>(x < 600 ? 255 : 128)});
  // The term with y adds nothing; it just uses the parameter, which the pixel function's signature
  // requires.
  auto tiles = [](int x, int y) { return (x < 1000 ? 0x1C5CABu : 0xF08C1Eu) + 0 * static_cast<unsigned>(y); };
  struct Case {
    const char* what;
    std::string file;
    int w, h;
    std::vector<std::tuple<int, int, unsigned, int>> pixels;  // x, y, RGB, alpha in the PNG
  };
  // The points are positions in the shrunken PNG. The first image is halved, which moves its
  // colour edge from 600 to 300; the second is scaled by 200/800 = 0.25 to 500 × 200, with its
  // edge at 250. The points keep well away from those edges, where the filter blends the two
  // sides.
  const Case cases[] = {
      {"a PNG of 1200 × 300, half translucent", png_of(half), 600, 150,
       {{100, 75, 0xC85A28, 255}, {250, 140, 0xC85A28, 255}, {200, 10, 0xC85A28, 255}, {450, 75, 0x145A28, 128}}},
      {"a JPEG of 2000 × 800", libjpeg_file(2000, 800, {}, tiles), 500, 200,
       {{100, 100, 0x1C5CAB, 255}, {400, 20, 0xF08C1E, 255}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogoOutcome logo = logo_from_file_bytes(c.file);
    ASSERT_TRUE(logo.ok) << logo.text;
    ASSERT_EQ(logo.text.rfind(LOGO_PREFIX, 0), 0u);
    auto png = decode_base64(std::string_view(logo.text).substr(LOGO_PREFIX.size()));
    ASSERT_TRUE(png);
    PngRead back = read_with_libpng(*png);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, c.w);
    EXPECT_EQ(back.height, c.h);
    for (auto [x, y, rgb, alpha] : c.pixels) {
      const unsigned char* p = &back.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(back.width) + static_cast<std::size_t>(x)) * 4];
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], (rgb >> (16 - 8 * i)) & 0xFF, 3) << x << "," << y;
      // Alpha is compared exactly, unlike the colours: it is constant around each chosen point, so
      // resampling has to give it back unchanged.
      EXPECT_EQ(p[3], alpha) << x << "," << y;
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
  // The character @ is outside the base64 alphabet, so the text after the comma cannot be decoded.
  EXPECT_FALSE(decode_logo_data_url("data:image/png;base64,@@@@"));
  EXPECT_FALSE(decode_logo_data_url(""));

  EXPECT_EQ(decode_base64("aGVsbG8="), std::optional<std::string>("hello"));
  // The closing padding is optional, but a space inside the text is refused. A single character is
  // refused too, as its 6 bits do not make a byte.
  EXPECT_EQ(decode_base64("aGVsbG8"), std::optional<std::string>("hello"));
  EXPECT_FALSE(decode_base64("aGVs bG8="));
  EXPECT_FALSE(decode_base64("a"));

  EXPECT_EQ(logo_text_hash("a"), 0xaf63dc4c8601ec8cull);  // the FNV-1a reference value
  EXPECT_NE(logo_text_hash(url), logo_text_hash(url + "A"));

  EXPECT_NEAR(logo_preview_scale(600, 200), 0.23f, 1e-6);
  // The width is cut to a whole number, not rounded, so a scale slightly below 0.23 would show up
  // here as 137.
  EXPECT_EQ(static_cast<int>(600 * logo_preview_scale(600, 200)), 138);
  // An image already small enough keeps its size; the preview does not enlarge it.
  EXPECT_FLOAT_EQ(logo_preview_scale(100, 40), 1.0f);
  // The third argument counts base64 characters, four for three bytes: 4096 characters are 3072
  // bytes, or 3 KB. The kilobytes are rounded down, so 1365 characters, about 1023 bytes, read as
  // 0 KB.
  EXPECT_EQ(logo_size_label(600, 200, 4096), "600×200 px, 3 KB");
  EXPECT_EQ(logo_size_label(100, 40, 1365), "100×40 px, 0 KB");
}

// Stands in for the native file dialog: the installed hook records what was asked and returns the
// path in answer, so pick_logo runs without a window. Each test gets a fresh fixture, with a
// Settings form open that already holds a logo.
class LogoPicker : public ::testing::Test {
 protected:
  // The process id in the name keeps test programs running at the same time out of each other's
  // directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_logo_" + test_env::pid());
  // Left empty, it acts as a cancelled dialog.
  std::optional<std::filesystem::path> answer;
  std::vector<platform::FileDialog> asked;
  AdminState a;
  void SetUp() override {
    std::filesystem::create_directories(dir);
    // The hook captures this, so it must not outlive the fixture; TearDown replaces it before the
    // object goes away.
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
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

TEST_F(LogoPicker, OpensOneImageFilterAndFillsTheForm) {
  answer = write("logo.png", png_of(solid(1200, 300, 0, 90, 160)));
  // The dialog, the decoding and the form change are all done when this returns, so the results
  // can be checked at once.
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
  // A cancelled dialog changes nothing: the old logo stays and no error is shown.
  pick_logo(a);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");
  EXPECT_TRUE(a.admin_error.empty());

  // The content decides, not the name: plain text with a .png ending is refused like any other
  // text file.
  answer = write("notes.png", "just some text\n");
  pick_logo(a);
  EXPECT_EQ(a.admin_error, "Η εικόνα δεν διαβάζεται: δεν είναι εικόνα PNG ή JPEG");
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");

  answer = write("huge.png", png_header_only(60000, 60000));
  pick_logo(a);
  EXPECT_EQ(a.admin_error, "Η εικόνα δεν διαβάζεται: 60000×60000 px, πάνω από 4096×4096");

  // A path that cannot be read is reported with the same opening words. Just those are compared,
  // not the reason after them.
  answer = dir / "missing.jpg";
  pick_logo(a);
  EXPECT_EQ(a.admin_error.rfind("Η εικόνα δεν διαβάζεται: ", 0), 0u);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");

  // The answer of a form that closed in the meantime goes nowhere.
  answer = write("ok.png", png_of(solid(10, 10, 1, 1, 1)));
  // Clears the message of the previous step, so that an error raised by the next pick would be
  // seen.
  a.admin_error.clear();
  // The file chosen here is valid, so the form's kind is the only reason the logo is not stored:
  // pick_logo fills the record of a Settings form and leaves another kind alone.
  a.admin_form.kind = AdminResource::Users;
  pick_logo(a);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");
  EXPECT_TRUE(a.admin_error.empty());
}
