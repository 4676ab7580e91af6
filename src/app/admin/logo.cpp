#include "app/admin/logo.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>

#include "app/export/base64.h"
#include "model/format.h"
#include "platform/platform.h"

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any 4096 × 4096 PNG or JPEG
constexpr double kPi = 3.14159265358979323846;

std::string unreadable(std::string_view why) { return "Η εικόνα δεν διαβάζεται: " + std::string(why); }
std::string decoder_failure() {
  const char* why = stbi_failure_reason();
  return unreadable(why ? why : "άγνωστο σφάλμα");
}


double lanczos3(double x) {
  if (x == 0.0) return 1.0;
  if (x <= -3.0 || x >= 3.0) return 0.0;
  double px = kPi * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// One output position's taps along an axis: first source index and its weights.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};
std::vector<Taps> make_taps(int in, int out) {
  std::vector<Taps> taps(static_cast<std::size_t>(out));
  double ratio = static_cast<double>(in) / out;
  double stretch = std::max(1.0, ratio);  // shrinking widens the filter
  for (int i = 0; i < out; ++i) {
    double center = (i + 0.5) * ratio - 0.5;
    int lo = std::max(0, static_cast<int>(std::floor(center - 3.0 * stretch)));
    int hi = std::min(in - 1, static_cast<int>(std::ceil(center + 3.0 * stretch)));
    Taps& t = taps[static_cast<std::size_t>(i)];
    t.first = lo;
    double sum = 0.0;
    std::vector<double> w;
    for (int j = lo; j <= hi; ++j) {
      w.push_back(lanczos3((j - center) / stretch));
      sum += w.back();
    }
    if (sum == 0.0) {  // cannot happen with a centre inside the image; keep the nearest pixel
      t.first = std::clamp(static_cast<int>(std::lround(center)), 0, in - 1);
      t.weights = {1.0f};
      continue;
    }
    for (double x : w) t.weights.push_back(static_cast<float>(x / sum));
  }
  return taps;
}

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  try {
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    out->clear();
    out->shrink_to_fit();
  }
}

std::string too_large(std::uint64_t w, std::uint64_t h) {
  return unreadable(std::to_string(w) + "×" + std::to_string(h) + " px, πάνω από 4096×4096");
}

std::uint32_t be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// A chunk type as printable text: hostile files may put anything there.
std::string chunk_type_text(std::string_view type) {
  std::string s;
  for (char c : type) s += (c >= 0x20 && c < 0x7F) ? c : '?';
  return s;
}

// Bytes of filtered scanlines an image holds: a filter byte and the packed samples of
// each row, over the seven passes of an interlaced image.
std::uint64_t png_raw_size(std::uint64_t w, std::uint64_t h, std::uint64_t bits_per_pixel, bool interlaced) {
  auto rows = [&](std::uint64_t cols, std::uint64_t n) { return cols == 0 || n == 0 ? 0 : n * (1 + (cols * bits_per_pixel + 7) / 8); };
  if (!interlaced) return rows(w, h);
  // Adam7: each pass's first column and row, and its steps.
  const std::uint64_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
  const std::uint64_t dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
  std::uint64_t total = 0;
  for (int p = 0; p < 7; ++p) {
    std::uint64_t cols = w > x0[p] ? (w - x0[p] + dx[p] - 1) / dx[p] : 0;
    std::uint64_t n = h > y0[p] ? (h - y0[p] + dy[p] - 1) / dy[p] : 0;
    total += rows(cols, n);
  }
  return total;
}

// The PNG's chunks checked before the decoder reserves anything for them: each one whole
// inside the file, the header first and within 4096 × 4096, and image data that inflates
// to exactly what the image holds (deflate gives at most 1032 bytes for one). So the
// decoder never asks for more memory than the file and the size limit allow. The reason
// when they are not so.
std::optional<std::string> png_structure_fault(std::string_view b) {
  constexpr std::uint64_t kMaxInflation = 1032;
  std::size_t pos = 8;
  bool header = false, raw_deflate = false;
  std::uint64_t raw = 0;
  std::string data;  // the IDAT chunks' contents, no larger than the file
  for (;;) {
    if (b.size() - pos < 12) return unreadable("το αρχείο τελειώνει πριν από το τέλος της εικόνας");
    std::uint32_t length = be32(b, pos);
    std::string_view type = b.substr(pos + 4, 4);
    if (length > 0x7FFFFFFFu || length > b.size() - pos - 12)
      return unreadable("το τμήμα «" + chunk_type_text(type) + "» δηλώνει " + std::to_string(length) +
                        " byte, περισσότερα απ' όσα έχει το αρχείο");
    std::string_view body = b.substr(pos + 8, length);
    pos += 12 + length;
    if (type == "CgBI" && !header) {  // Apple's variant: deflate without the zlib wrapper
      raw_deflate = true;
      continue;
    }
    if (!header) {
      if (type != "IHDR" || length != 13) return unreadable("η εικόνα δεν αρχίζει με την κεφαλίδα της (IHDR)");
      header = true;
      std::uint64_t w = be32(body, 0), h = be32(body, 4);
      if (w == 0 || h == 0) return unreadable("μη έγκυρες διαστάσεις");
      if (w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) return too_large(w, h);
      auto depth = static_cast<unsigned char>(body[8]), colour = static_cast<unsigned char>(body[9]);
      auto interlace = static_cast<unsigned char>(body[12]);
      const int samples[7] = {1, 0, 3, 1, 2, 0, 4};  // per pixel, by colour type
      bool depth_ok = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
      if (colour > 6 || samples[colour] == 0 || !depth_ok || (colour == 3 && depth == 16) || interlace > 1)
        return unreadable("μη έγκυρη κεφαλίδα PNG");
      raw = png_raw_size(w, h, static_cast<std::uint64_t>(depth) * static_cast<std::uint64_t>(samples[colour]), interlace == 1);
      continue;
    }
    if (type == "IDAT") data.append(body);
    if (type == "IEND") break;
  }
  if (raw > kMaxInflation * data.size())
    return unreadable("τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της");
  // Inflated once into room for exactly the image: more than that does not fit.
  std::vector<char> out(static_cast<std::size_t>(raw));
  const int len = static_cast<int>(data.size());
  int got = raw_deflate ? stbi_zlib_decode_noheader_buffer(out.data(), static_cast<int>(raw), data.data(), len)
                        : stbi_zlib_decode_buffer(out.data(), static_cast<int>(raw), data.data(), len);
  if (got < 0) {
    const char* why = stbi_failure_reason();
    if (why && std::string_view(why) == "output buffer limit")
      return unreadable("τα δεδομένα της εικόνας είναι περισσότερα απ' όσα χωρούν οι διαστάσεις της");
    return decoder_failure();
  }
  return std::nullopt;
}

// A JPEG's frame says what its decoder reserves (the blocks of every component, and their
// coefficients when progressive), so the frame is held to the size limit and its blocks to
// what the file can code: each block's DC value takes at least one bit in the scans that
// follow the first SOS. The marker segments before it must lie inside the file. The reason
// when they do not.
std::optional<std::string> jpeg_structure_fault(std::string_view b) {
  auto be16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]));
  };
  std::size_t pos = 2;
  std::uint64_t blocks = 0;
  bool frame = false;
  while (pos < b.size()) {
    if (static_cast<unsigned char>(b[pos]) != 0xFF) return std::nullopt;  // not a marker: the decoder says why
    while (pos < b.size() && static_cast<unsigned char>(b[pos]) == 0xFF) ++pos;  // fill bytes
    if (pos >= b.size()) break;
    auto marker = static_cast<unsigned char>(b[pos++]);
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9) break;  // the end, before any scan
    if (b.size() - pos < 2) return unreadable("το αρχείο τελειώνει πριν από το τέλος της εικόνας");
    std::uint32_t length = be16(pos);
    if (length < 2 || length > b.size() - pos) {
      char name[8];
      std::snprintf(name, sizeof name, "FF%02X", marker);
      return unreadable(std::string("το τμήμα «") + name + "» δηλώνει " + std::to_string(length) +
                        " byte, περισσότερα απ' όσα έχει το αρχείο");
    }
    std::string_view body = b.substr(pos + 2, length - 2);
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof && !frame && body.size() >= 6) {
      frame = true;
      std::uint64_t h = be16(pos + 3), w = be16(pos + 5);
      if (w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) return too_large(w, h);
      std::size_t n = static_cast<unsigned char>(body[5]);
      if (body.size() < 6 + 3 * n) return std::nullopt;
      std::uint64_t hmax = 1, vmax = 1;
      for (std::size_t c = 0; c < n; ++c) {
        auto f = static_cast<unsigned char>(body[6 + 3 * c + 1]);
        hmax = std::max<std::uint64_t>(hmax, f >> 4);
        vmax = std::max<std::uint64_t>(vmax, f & 15);
      }
      for (std::size_t c = 0; c < n; ++c) {
        auto f = static_cast<unsigned char>(body[6 + 3 * c + 1]);
        std::uint64_t cw = (w * (f >> 4) + hmax - 1) / hmax, ch = (h * (f & 15) + vmax - 1) / vmax;
        blocks += ((cw + 7) / 8) * ((ch + 7) / 8);
      }
    }
    pos += length;
    if (marker == 0xDA) {  // SOS: the coded data follows
      if (frame && blocks > 8 * static_cast<std::uint64_t>(b.size() - pos))
        return unreadable("τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της");
      return std::nullopt;
    }
  }
  return std::nullopt;  // no scan: the decoder refuses it
}

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::variant<RgbaImage, std::string> decode_image(std::string_view bytes) {
  bool png = bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8));
  bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
  if (!png && !jpeg) return unreadable("δεν είναι εικόνα PNG ή JPEG");
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) return unreadable("το αρχείο είναι πολύ μεγάλο");
  // A PNG's chunks and a JPEG's frame say what the decoder will reserve: they are checked
  // before it sees them.
  if (png) {
    try {
      if (auto fault = png_structure_fault(bytes)) return std::move(*fault);
    } catch (const std::bad_alloc&) {
      return unreadable("δεν υπάρχει αρκετή μνήμη");
    }
  }
  if (jpeg)
    if (auto fault = jpeg_structure_fault(bytes)) return std::move(*fault);
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return decoder_failure();
  if (w <= 0 || h <= 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE)
    return too_large(static_cast<std::uint64_t>(std::max(w, 0)), static_cast<std::uint64_t>(std::max(h, 0)));
  stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!px) return decoder_failure();
  // The decoder's answer is checked again: the header read above is all that was trusted.
  if (w <= 0 || h <= 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) {
    stbi_image_free(px);
    return unreadable("μη έγκυρες διαστάσεις");
  }
  RgbaImage image;
  try {
    image.width = w;
    image.height = h;
    image.pixels.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  } catch (const std::bad_alloc&) {
    stbi_image_free(px);
    return unreadable("δεν υπάρχει αρκετή μνήμη");
  }
  stbi_image_free(px);
  return image;
}

std::pair<int, int> logo_fit_size(int width, int height) {
  if (width <= LOGO_MAX_WIDTH && height <= LOGO_MAX_HEIGHT) return {width, height};
  double r = std::min(static_cast<double>(LOGO_MAX_WIDTH) / width, static_cast<double>(LOGO_MAX_HEIGHT) / height);
  int w = std::max(1, static_cast<int>(std::lround(width * r)));
  int h = std::max(1, static_cast<int>(std::lround(height * r)));
  return {w, h};
}

std::optional<RgbaImage> resize_lanczos3(const RgbaImage& image, int width, int height) {
  if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) return std::nullopt;
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) return std::nullopt;
  try {
    const auto in_w = static_cast<std::size_t>(image.width), in_h = static_cast<std::size_t>(image.height);
    const auto out_w = static_cast<std::size_t>(width), out_h = static_cast<std::size_t>(height);
    // Premultiplied alpha, so that transparent pixels lend no colour to their neighbours.
    std::vector<float> src(in_w * in_h * 4);
    for (std::size_t i = 0; i < in_w * in_h; ++i) {
      float a = image.pixels[i * 4 + 3] / 255.0f;
      for (int c = 0; c < 3; ++c) src[i * 4 + c] = image.pixels[i * 4 + c] * a;
      src[i * 4 + 3] = image.pixels[i * 4 + 3];
    }
    auto across = make_taps(image.width, width);
    std::vector<float> mid(out_w * in_h * 4, 0.0f);
    for (std::size_t y = 0; y < in_h; ++y)
      for (std::size_t x = 0; x < out_w; ++x) {
        const Taps& t = across[x];
        float* o = &mid[(y * out_w + x) * 4];
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
          const float* s = &src[(y * in_w + static_cast<std::size_t>(t.first) + k) * 4];
          for (int c = 0; c < 4; ++c) o[c] += t.weights[k] * s[c];
        }
      }
    auto down = make_taps(image.height, height);
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(out_w * out_h * 4);
    for (std::size_t y = 0; y < out_h; ++y) {
      const Taps& t = down[y];
      for (std::size_t x = 0; x < out_w; ++x) {
        float v[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < t.weights.size(); ++k) {
          const float* s = &mid[((static_cast<std::size_t>(t.first) + k) * out_w + x) * 4];
          for (int c = 0; c < 4; ++c) v[c] += t.weights[k] * s[c];
        }
        float a = std::clamp(v[3], 0.0f, 255.0f);
        unsigned char* o = &out.pixels[(y * out_w + x) * 4];
        for (int c = 0; c < 3; ++c) {
          float colour = a > 0.0f ? v[c] * 255.0f / a : 0.0f;
          o[c] = static_cast<unsigned char>(std::lround(std::clamp(colour, 0.0f, 255.0f)));
        }
        o[3] = static_cast<unsigned char>(std::lround(a));
      }
    }
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> encode_png(const RgbaImage& image) {
  std::string out;
  int ok = stbi_write_png_to_func(append_bytes, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  if (!ok || out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> decode_base64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  try {
    out.reserve(text.size() / 4 * 3 + 2);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = base64_value(c);
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

LogoOutcome logo_from_file_bytes(std::string_view bytes) {
  auto decoded = decode_image(bytes);
  if (auto* why = std::get_if<std::string>(&decoded)) return {false, *why};
  RgbaImage image = std::move(std::get<RgbaImage>(decoded));
  auto [w, h] = logo_fit_size(image.width, image.height);
  if (w != image.width || h != image.height) {
    auto smaller = resize_lanczos3(image, w, h);
    if (!smaller) return {false, unreadable("δεν υπάρχει αρκετή μνήμη")};
    image = std::move(*smaller);
  }
  auto png = encode_png(image);
  if (!png) return {false, "Η εικόνα δεν γράφεται ως PNG"};
  return {true, std::string(LOGO_PREFIX) + encode_base64(*png)};
}

std::optional<std::string> accept_logo_url(Json& record, std::string url) {
  if (url.size() > LOGO_MAX_CHARS)
    return std::string("Το λογότυπο είναι πολύ μεγάλο ακόμη και μετά τη σμίκρυνση (έως 200 KB)");
  record["logo"] = std::move(url);
  return std::nullopt;
}

std::optional<RgbaImage> decode_logo_data_url(std::string_view text) {
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto bytes = decode_base64(text.substr(comma + 1));
  if (!bytes) return std::nullopt;
  auto decoded = decode_image(*bytes);
  if (auto* image = std::get_if<RgbaImage>(&decoded)) return std::move(*image);
  return std::nullopt;
}

std::uint64_t logo_text_hash(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

float logo_preview_scale(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  return std::min({190.0f / static_cast<float>(width), 46.0f / static_cast<float>(height), 1.0f});
}

std::string logo_size_label(int width, int height, std::size_t url_bytes) {
  return std::to_string(width) + "×" + std::to_string(height) + " px, " + std::to_string(url_bytes * 3 / 4096) + " KB";
}

void pick_logo(AdminState& a) {
  auto path = platform::ask_for_file({false, "", {{"Εικόνα", {"png", "jpg", "jpeg"}}}});
  if (!path) return;
  // The answer belongs to the settings form that asked; a closed form takes nothing.
  if (a.admin_form.kind != AdminResource::Settings || !a.admin_form.record.is_object()) return;
  std::error_code ec;
  auto size = std::filesystem::file_size(*path, ec);
  if (ec) {
    a.admin_error = unreadable(ec.message());
    return;
  }
  if (size > kMaxFileBytes) {
    a.admin_error = unreadable("το αρχείο είναι πάνω από 64 MB");
    return;
  }
  std::string bytes;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    a.admin_error = unreadable("δεν υπάρχει αρκετή μνήμη");
    return;
  }
  std::ifstream in(*path, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    a.admin_error = unreadable("το αρχείο δεν ανοίγει");
    return;
  }
  LogoOutcome logo = logo_from_file_bytes(bytes);
  if (!logo.ok) {
    a.admin_error = std::move(logo.text);
    return;
  }
  if (auto message = accept_logo_url(a.admin_form.record, std::move(logo.text))) a.admin_error = std::move(*message);
}
