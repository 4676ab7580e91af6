// The company logo: fitting, the Lanczos resampler against hand-worked figures, the size
// limit of the data URL, hostile files, the stored logo's preview figures and the picker.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "app/admin/logo.h"
#include "app/export/base64.h"
#include "platform/platform.h"
#include "test_env.h"

namespace {
// Write callback for stb, which passes `context` back untouched. The encoder may deliver its
// output in several pieces, so each one is appended to the string and never replaces it.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Builds the layout the image code expects: rows without padding, four bytes a pixel. A 600 × 200
// image thus holds 480,000 bytes.
RgbaImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
  RgbaImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {r, g, b, a});
  return img;
}

// The last argument is the row stride in bytes, width times four, which matches the unpadded rows
// of RgbaImage.
std::string png_of(const RgbaImage& img) {
  std::string out;
  stbi_write_png_to_func(append, &out, img.width, img.height, 4, img.pixels.data(), img.width * 4);
  return out;
}

// Fills three channels with a repeating pattern (0, 37, 74, …, wrapping at 256), so the file has
// varied content yet is the same on every run.
std::string jpeg_of(int w, int h) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 37 % 256);
  std::string out;
  stbi_write_jpg_to_func(append, &out, w, h, 3, px.data(), 90);
  return out;
}

// The bitwise, reflected CRC-32 that PNG chunks carry. The expression 0u - (c & 1u) is all ones
// when the low bit is set and zero otherwise, so the polynomial is applied only for set bits. With
// a correct checksum, a header is judged by its sizes and not by a damaged chunk.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
// PNG stores its integers with the highest byte first, so 13 becomes 00 00 00 0D.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// A PNG that ends after its header chunk, whatever size that header claims.
std::string png_header_only(std::uint32_t w, std::uint32_t h) {
  // The length 5 is given explicitly because the text contains zero bytes, where a plain C string
  // would end.
  std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  // The chunk length counts only the data, 4 + 4 + 5 = 13 bytes, while the checksum covers the
  // type name "IHDR" as well.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// The JPEG with the size in its frame header replaced.
std::string jpeg_claiming(std::string jpeg, std::uint16_t w, std::uint16_t h) {
  // FF C0 marks a baseline frame header. Two length bytes and one precision byte follow the
  // marker, so the height starts at offset 5 and the width at offset 7, high byte first. 60000 is
  // written as EA 60.
  auto sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(h >> 8);
  jpeg[sof + 6] = static_cast<char>(h & 0xFF);
  jpeg[sof + 7] = static_cast<char>(w >> 8);
  jpeg[sof + 8] = static_cast<char>(w & 0xFF);
  return jpeg;
}

// Returns the width and hands the height back through `h`. The text must start with LOGO_PREFIX,
// as that many characters are cut off unseen; callers check it. Only the image header is read, not
// the pixels.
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
  // The box is 600 × 200 and the tighter side decides: 1200 × 300 allows 0.5 by width and 0.67 by
  // height, so it becomes 600 × 150. 601 × 200 gives a height of 199.67, rounded to 200. 10 × 4096
  // gives a width of 0.49, which is raised to 1 so that no side vanishes.
  const Case cases[] = {
      {1200, 300, 600, 150}, {300, 400, 150, 200}, {500, 150, 500, 150}, {600, 200, 600, 200},
      {601, 200, 600, 200},  {10, 4096, 1, 200},   {4096, 1, 600, 1},    {1, 1, 1, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(logo_fit_size(c.w, c.h), std::make_pair(c.fw, c.fh)) << c.w << "×" << c.h;

  // Through the whole chain: the PNG in the data URL has the fitted size.
  for (const auto& c : {Case{1200, 300, 600, 150}, Case{300, 400, 150, 200}, Case{500, 150, 500, 150}}) {
    // The outcome's text has two meanings: the data URL when ok is true, the error message when it
    // is false.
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
  // The alpha of 128 matters here: colour that is weighted by alpha must be divided by it again,
  // or 200 would come out near 100.
  ASSERT_TRUE(flat);
  for (std::size_t i = 0; i < flat->pixels.size(); i += 4)
    EXPECT_EQ((std::vector<unsigned char>(flat->pixels.begin() + static_cast<long>(i), flat->pixels.begin() + static_cast<long>(i) + 4)),
              (std::vector<unsigned char>{200, 10, 30, 128}));
  RgbaImage stripes{8, 1, {}};
  for (int x = 0; x < 8; ++x) {
    unsigned char v = x % 2 ? 255 : 0;
    stripes.pixels.insert(stripes.pixels.end(), {v, v, v, 255});
  }
  // Black and white in turn average 127.5, and the bounds leave 67.5 on either side. A negative
  // sum stored without clamping would wrap to a value near 255 and fall outside them.
  auto half = resize_lanczos3(stripes, 3, 1);
  ASSERT_TRUE(half);
  for (int x = 0; x < 3; ++x) {
    EXPECT_GE(half->pixels[static_cast<std::size_t>(x) * 4], 60);
    EXPECT_LE(half->pixels[static_cast<std::size_t>(x) * 4], 195);
  }
  // A fully transparent pixel lends no colour.
  RgbaImage clear{2, 1, {255, 0, 0, 0, 0, 0, 255, 255}};
  // Both pixels lie equally far from the centre and weigh the same, so alpha is 255 / 2 = 127.5,
  // rounded to 128. Colour is weighted by alpha, which leaves the blue at full strength and no
  // red.
  auto blend = resize_lanczos3(clear, 1, 1);
  ASSERT_TRUE(blend);
  EXPECT_EQ(blend->pixels[0], 0);
  EXPECT_EQ(blend->pixels[2], 255);
  EXPECT_EQ(blend->pixels[3], 128);
  // An image without pixels gives no result instead of an empty one.
  EXPECT_FALSE(resize_lanczos3(RgbaImage{}, 1, 1));
}

TEST(LogoSize, BoundaryOfTheDataUrl) {
  Json record = Json{{"logo", "old"}};
  std::string exact(LOGO_MAX_CHARS, 'A');
  // The return value is the error message, so false means accepted. The limit itself is still
  // allowed, and the length alone is judged: a run of 'A' is no image.
  EXPECT_FALSE(accept_logo_url(record, exact));
  EXPECT_EQ(record["logo"].get<std::string>().size(), 300000u);
  // One character over the limit is refused, and the record must keep the value accepted just
  // before.
  auto refused = accept_logo_url(record, exact + "A");
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "Το λογότυπο είναι πολύ μεγάλο ακόμη και μετά τη σμίκρυνση (έως 200 KB)");
  EXPECT_EQ(record["logo"].get<std::string>().size(), 300000u) << "the old logo stays";

  // Noise does not compress: a 600 × 200 image of it stays far above the limit.
  RgbaImage noise{600, 200, {}};
  std::uint32_t s = 1;
  for (int i = 0; i < 600 * 200 * 4; ++i) {
    // A linear congruential generator with a fixed seed, so the noise is the same on every run;
    // unsigned arithmetic wraps at 32 bits by definition. The top byte is taken because the low
    // bits of such a generator repeat after short periods. The first byte is 60.
    s = s * 1664525u + 1013904223u;
    noise.pixels.push_back(static_cast<unsigned char>(s >> 24));
  }
  LogoOutcome big = logo_from_file_bytes(png_of(noise));
  // Converting the file succeeds even though the result is too long. The limit is applied only by
  // accept_logo_url, so the two steps have to be used together.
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
  // The claimed sizes must be refused from the header: 60,000 × 60,000 pixels of four bytes would
  // need 14.4 GB. 4097 is the first width past the limit. Damaged files with a valid start reach
  // the decoder, whose own wording is left open by nullptr.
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
    // Stops at the first file that decodes after all, since std::get below would throw on an
    // image.
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << c.what;
    const std::string& why = std::get<std::string>(decoded);
    EXPECT_EQ(why.rfind("Η εικόνα δεν διαβάζεται: ", 0), 0u) << c.what << ": " << why;
    if (c.message) {
      EXPECT_EQ(why, std::string("Η εικόνα δεν διαβάζεται: ") + c.message) << c.what;
    }
    // The same reason must come through the whole chain unchanged, because this is the text the
    // form shows.
    LogoOutcome logo = logo_from_file_bytes(c.bytes);
    EXPECT_FALSE(logo.ok) << c.what;
    EXPECT_EQ(logo.text, why) << c.what;
    // The same bytes stored on the server cannot be shown, and nothing else happens.
    EXPECT_FALSE(decode_logo_data_url(std::string(LOGO_PREFIX) + encode_base64(c.bytes))) << c.what;
  }
  // The undamaged JPEG decodes, which shows that the cases built from it fail because of what was
  // changed in them.
  auto good = decode_image(jpeg);
  ASSERT_TRUE(std::holds_alternative<RgbaImage>(good));
  EXPECT_EQ(std::get<RgbaImage>(good).width, 64);
}

TEST(LogoStored, DecodeHashAndPreviewFigures) {
  std::string url = std::string(LOGO_PREFIX) + encode_base64(png_of(solid(600, 200, 1, 2, 3)));
  // PNG is lossless, so the stored colour 1, 2, 3 can be compared exactly.
  auto image = decode_logo_data_url(url);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 600);
  EXPECT_EQ(image->height, 200);
  EXPECT_EQ((std::vector<unsigned char>(image->pixels.begin(), image->pixels.begin() + 4)),
            (std::vector<unsigned char>{1, 2, 3, 255}));
  // The media type is not looked at; only what follows the first comma.
  EXPECT_TRUE(decode_logo_data_url("x," + url.substr(LOGO_PREFIX.size())));
  EXPECT_FALSE(decode_logo_data_url(url.substr(LOGO_PREFIX.size())));  // no comma
  // '@' is not in the base64 alphabet, so the text after the comma is refused before any image
  // decoding.
  EXPECT_FALSE(decode_logo_data_url("data:image/png;base64,@@@@"));
  EXPECT_FALSE(decode_logo_data_url(""));

  EXPECT_EQ(decode_base64("aGVsbG8="), std::optional<std::string>("hello"));
  // Missing padding is accepted, but a space inside the text is not. A single character carries
  // only six bits, less than one byte, so it is refused too.
  EXPECT_EQ(decode_base64("aGVsbG8"), std::optional<std::string>("hello"));
  EXPECT_FALSE(decode_base64("aGVs bG8="));
  EXPECT_FALSE(decode_base64("a"));

  EXPECT_EQ(logo_text_hash("a"), 0xaf63dc4c8601ec8cull);  // the FNV-1a reference value
  EXPECT_NE(logo_text_hash(url), logo_text_hash(url + "A"));

  EXPECT_NEAR(logo_preview_scale(600, 200), 0.23f, 1e-6);
  // The cast cuts off the fraction, so a scale slightly under 0.23 would give 137 here. This pins
  // the width in whole pixels.
  EXPECT_EQ(static_cast<int>(600 * logo_preview_scale(600, 200)), 138);
  // A logo that is already small enough keeps its size; the preview does not enlarge it.
  EXPECT_FLOAT_EQ(logo_preview_scale(100, 40), 1.0f);
  // The size shown is that of the decoded bytes, three for every four characters, in whole KB
  // rounded down: 4096 characters are 3072 bytes, or 3 KB, and 1365 are about 1023 bytes, or 0 KB.
  EXPECT_EQ(logo_size_label(600, 200, 4096), "600×200 px, 3 KB");
  EXPECT_EQ(logo_size_label(100, 40, 1365), "100×40 px, 0 KB");
}

// Replaces the system's file dialog with one that records the request and returns `answer`. An
// empty answer plays the user cancelling. The process id in the folder name keeps test processes
// that run at the same time out of each other's files.
class LogoPicker : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvanta_logo_" + test_env::pid());
  std::optional<std::filesystem::path> answer;
  std::vector<platform::FileDialog> asked;
  AdminState a;
  void SetUp() override {
    std::filesystem::create_directories(dir);
    // The callback holds `this`, so TearDown must remove it before the fixture is destroyed.
    platform::set_file_dialog_for_tests([this](const platform::FileDialog& d) {
      asked.push_back(d);
      return answer;
    });
    // The picker fills only the settings form, and the old logo value lets a test see whether it
    // was replaced.
    a.admin_form.kind = "settings";
    a.admin_form.record = Json{{"logo", "data:old"}, {"company", "Α"}};
  }
  void TearDown() override {
    platform::set_file_dialog_for_tests({});
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path write(const char* name, const std::string& bytes) {
    auto p = dir / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the picker reads it.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
};

TEST_F(LogoPicker, OpensOneImageFilterAndFillsTheForm) {
  answer = write("logo.png", png_of(solid(1200, 300, 0, 90, 160)));
  pick_logo(a);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].save);
  // Exactly one filter is required before index 0 is used below.
  ASSERT_EQ(asked[0].filters.size(), 1u);
  EXPECT_EQ(asked[0].filters[0].name, "Εικόνα");
  EXPECT_EQ(asked[0].filters[0].extensions, (std::vector<std::string>{"png", "jpg", "jpeg"}));
  std::string logo = a.admin_form.record["logo"];
  EXPECT_EQ(logo.rfind(LOGO_PREFIX, 0), 0u);
  int h = 0;
  // 1200 × 300 is halved to 600 × 150, so the picker stores the fitted image and not the file as
  // chosen.
  EXPECT_EQ(read_back_size(logo, h), 600);
  EXPECT_EQ(h, 150);
  EXPECT_TRUE(a.admin_error.empty());
}

TEST_F(LogoPicker, CancelHostileFileAndClosedForm) {
  answer.reset();
  pick_logo(a);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");
  EXPECT_TRUE(a.admin_error.empty());

  // The name ends in .png but the content is text, so the message shows that the bytes decide and
  // not the extension.
  answer = write("notes.png", "just some text\n");
  pick_logo(a);
  EXPECT_EQ(a.admin_error, "Η εικόνα δεν διαβάζεται: δεν είναι εικόνα PNG ή JPEG");
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");

  answer = write("huge.png", png_header_only(60000, 60000));
  pick_logo(a);
  EXPECT_EQ(a.admin_error, "Η εικόνα δεν διαβάζεται: 60000×60000 px, πάνω από 4096×4096");

  // This file is never written. Only the start of the message is compared, as the reason for a
  // failed read is not fixed here.
  answer = dir / "missing.jpg";
  pick_logo(a);
  EXPECT_EQ(a.admin_error.rfind("Η εικόνα δεν διαβάζεται: ", 0), 0u);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");

  // The answer of a form that closed in the meantime goes nowhere.
  answer = write("ok.png", png_of(solid(10, 10, 1, 1, 1)));
  // The previous case left its message behind; without clearing it, the last check could not tell
  // whether this pick wrote one.
  a.admin_error.clear();
  // The image is valid, so the changed kind is the only thing that can keep it out of the record.
  a.admin_form.kind = "users";
  pick_logo(a);
  EXPECT_EQ(a.admin_form.record["logo"], "data:old");
  EXPECT_TRUE(a.admin_error.empty());
}
