/*
 * Turns a picked PNG or JPEG into the logo text of the settings record, and such text back into
 * pixels. pick_logo reads the file and passes its bytes to logo_from_file_bytes, which decodes,
 * shrinks where needed, encodes as PNG and adds the base64 prefix; accept_logo_url then stores the
 * text if it is short enough. decode_logo_data_url goes the other way through the same
 * decode_image, and so under the same limits. Picking reports a failure as a text for the user,
 * reading back as an empty optional.
 */
#include "app/admin/logo.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include "app/admin/image_decoders.h"
#include "app/export/base64.h"
#include "model/format.h"
#include "platform/platform.h"

namespace {
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any 4096 × 4096 PNG or JPEG
constexpr double kPi = 3.14159265358979323846;

std::string unreadable(std::string_view why) { return "Η εικόνα δεν διαβάζεται: " + std::string(why); }

// The three-lobed Lanczos kernel, sinc(x) times sinc(x / 3), cut to zero from 3 outward. Zero is
// answered separately because the formula would divide 0 by 0 there.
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
    // Pixel centres lie at half positions. Scaling 8 to 4 has ratio 2, so output 0 is centred at
    // 0.5 in the source; its window of 6 to each side is cut to the indices 0 to 7.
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
    // Dividing by the sum makes the weights add up to 1, so a flat area keeps its value even at
    // the borders, where part of the window is cut off.
    for (double x : w) t.weights.push_back(static_cast<float>(x / sum));
  }
  return taps;
}

// The PNG writer calls this from C code, which no exception may cross. Running out of memory
// therefore leaves the string empty, and encode_png takes that as failure.
void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  try {
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    out->clear();
    out->shrink_to_fit();
  }
}

std::string too_many_bytes() { return unreadable("το αρχείο είναι πάνω από 64 MB"); }

std::string too_large(std::uint64_t w, std::uint64_t h) {
  return unreadable(std::to_string(w) + "×" + std::to_string(h) + " px, πάνω από 4096×4096");
}

// A chunk type as printable text: hostile files may put anything there.
std::string chunk_type_text(const char (&type)[4]) {
  std::string s;
  for (char c : type) s += (c >= 0x20 && c < 0x7F) ? c : '?';
  return s;
}

// Why the decoder refused the file, in the program's words where it has them.
std::string refusal_text(const decoded_image& d) {
  switch (d.fault) {
    case IMAGE_TRUNCATED: return unreadable("το αρχείο τελειώνει πριν από το τέλος της εικόνας");
    case IMAGE_CHUNK_TOO_LONG:
      return unreadable("το τμήμα «" + chunk_type_text(d.chunk) + "» δηλώνει " + std::to_string(d.chunk_length) +
                        " byte, περισσότερα απ' όσα έχει το αρχείο");
    case IMAGE_NO_HEADER: return unreadable("η εικόνα δεν αρχίζει με την κεφαλίδα της (IHDR)");
    case IMAGE_BAD_SIZE: return unreadable("μη έγκυρες διαστάσεις");
    case IMAGE_TOO_LARGE: return too_large(d.width, d.height);
    case IMAGE_BAD_HEADER: return unreadable("μη έγκυρη κεφαλίδα PNG");
    case IMAGE_TOO_LITTLE_DATA: return unreadable("τα δεδομένα της εικόνας είναι λιγότερα απ' όσα χρειάζονται οι διαστάσεις της");
    case IMAGE_TOO_MUCH_DATA: return unreadable("τα δεδομένα της εικόνας είναι περισσότερα απ' όσα χωρούν οι διαστάσεις της");
    case IMAGE_NO_MEMORY: return unreadable("δεν υπάρχει αρκετή μνήμη");
    // IMAGE_OK gets here only when decode_image found no pixels; both cases fall back on the
    // decoder's own message.
    case IMAGE_OK:
    case IMAGE_DECODER: break;
  }
  // strnlen stops at the end of the array even if the message has no terminator.
  std::string why(d.message, strnlen(d.message, sizeof d.message));
  return unreadable(why.empty() ? "άγνωστο σφάλμα" : why);
}

// Frees the decoder's pixels whichever way decode_image leaves.
struct DecodedPixels {
  decoded_image d{};
  DecodedPixels() = default;
  DecodedPixels(const DecodedPixels&) = delete;
  DecodedPixels& operator=(const DecodedPixels&) = delete;
  ~DecodedPixels() { free_decoded_image(&d); }
};

// -1 stands for a character outside the standard alphabet, which includes '=', line breaks and the
// URL-safe '-' and '_'.
int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

// The first bytes decide which decoder runs, never a file name. The result holds either the pixels
// or the refusal text to show.
std::variant<RgbaImage, std::string> decode_image(std::string_view bytes) {
  bool png = bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8));
  bool jpeg = bytes.starts_with("\xFF\xD8\xFF");
  if (!png && !jpeg) return unreadable("δεν είναι εικόνα PNG ή JPEG");
  // A picked file and a stored logo alike: no decoder is handed more than this.
  if (bytes.size() > kMaxFileBytes) return too_many_bytes();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  DecodedPixels decoded;
  decoded_image& d = decoded.d;
  if (png)
    decode_png_rgba(data, bytes.size(), IMAGE_MAX_SIDE, &d);
  else
    decode_jpeg_rgba(data, bytes.size(), IMAGE_MAX_SIDE, &d);
  if (d.fault != IMAGE_OK || !d.pixels) return refusal_text(d);
  // The decoders hold the sides to the limit; checked again, as everything after trusts them.
  if (d.width < 1 || d.height < 1 || d.width > IMAGE_MAX_SIDE || d.height > IMAGE_MAX_SIDE)
    return unreadable("μη έγκυρες διαστάσεις");
  RgbaImage image;
  try {
    image.width = static_cast<int>(d.width);
    image.height = static_cast<int>(d.height);
    // The pixels are copied, so both buffers exist until DecodedPixels frees the decoder's one on
    // return.
    image.pixels.assign(d.pixels, d.pixels + static_cast<std::size_t>(d.width) * d.height * 4);
  } catch (const std::bad_alloc&) {
    return unreadable("δεν υπάρχει αρκετή μνήμη");
  }
  return image;
}

std::pair<int, int> logo_fit_size(int width, int height) {
  if (width <= LOGO_MAX_WIDTH && height <= LOGO_MAX_HEIGHT) return {width, height};
  // The smaller ratio makes both sides fit and keeps the proportions.
  double r = std::min(static_cast<double>(LOGO_MAX_WIDTH) / width, static_cast<double>(LOGO_MAX_HEIGHT) / height);
  // A thin image could round to nothing: at a factor of 0.1 a side of 3 becomes 0 and is raised to
  // 1.
  int w = std::max(1, static_cast<int>(std::lround(width * r)));
  int h = std::max(1, static_cast<int>(std::lround(height * r)));
  return {w, h};
}

// Works in two passes, along the rows and then down the columns, so the work per pixel grows with
// the sum of the two tap counts and not their product. The result is empty for a size that is not
// positive, a pixel buffer of the wrong length, or a lack of memory.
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
    // Already as wide as the output but still as high as the source; the second pass reads its
    // columns.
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
        // Some Lanczos weights are negative, so sums near sharp edges can leave 0 to 255. They
        // must be clamped before they are narrowed to a byte.
        float a = std::clamp(v[3], 0.0f, 255.0f);
        unsigned char* o = &out.pixels[(y * out_w + x) * 4];
        for (int c = 0; c < 3; ++c) {
          // Undoes the premultiplying: red 200 at alpha 128 was carried as about 100.4, and 100.4
          // * 255 / 128 gives 200 again. At alpha 0 there is no colour to recover, and the
          // division would be by zero.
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
  // The writer's own result does not tell of memory lost in append_bytes; the empty string does.
  if (!ok || out.empty()) return std::nullopt;
  return out;
}

// Padding is optional, but any other foreign character rejects the whole text. Empty text gives an
// empty string, not a failure.
std::optional<std::string> decode_base64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Two or three characters left over after the groups of four hold one or two bytes; a single one
  // holds 6 bits, less than a byte.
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
    // With "TWFu", T is 19 and W is 22, so acc is 1238 with 12 bits: 1238 >> 4 gives 77, the
    // letter M, and 4 bits wait for the next character. Bits already written stay above them until
    // they shift out, which is why the output is masked.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// An image that already fits is encoded anew too, so the result is a PNG whatever came in. When ok
// is false, the text is the message for the user.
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

// A returned message means refusal, with the record left as it was. The limit counts the
// characters of the whole URL, whose base64 part is about a third longer than the PNG.
std::optional<std::string> accept_logo_url(Json& record, std::string url) {
  if (url.size() > LOGO_MAX_CHARS)
    return std::string("Το λογότυπο είναι πολύ μεγάλο ακόμη και μετά τη σμίκρυνση (έως 200 KB)");
  record["logo"] = std::move(url);
  return std::nullopt;
}

std::optional<RgbaImage> decode_logo_data_url(std::string_view text) {
  // Whatever the server holds, the settings form stays: a logo that fails is one not shown.
  try {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // What stands before the comma is not looked at; decode_image tells the format from the bytes
    // themselves.
    auto bytes = decode_base64(text.substr(comma + 1));
    if (!bytes) return std::nullopt;
    auto decoded = decode_image(*bytes);
    if (auto* image = std::get_if<RgbaImage>(&decoded)) return std::move(*image);
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// This is 64-bit FNV-1a, a quick fingerprint: different hashes prove different texts, equal ones
// do not prove equal texts.
std::uint64_t logo_text_hash(std::string_view text) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) {
    // Without the cast, a byte above 0x7F would be sign-extended where char is signed and change
    // the upper bits as well.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// Fits the logo into 190 × 46 and never enlarges it: 380 × 46 gives the smallest of 0.5, 1 and 1,
// so 0.5.
float logo_preview_scale(int width, int height) {
  if (width <= 0 || height <= 0) return 1.0f;
  return std::min({190.0f / static_cast<float>(width), 46.0f / static_cast<float>(height), 1.0f});
}

std::string logo_size_label(int width, int height, std::size_t url_bytes) {
  // Four base64 characters hold three bytes, so the KB are url_bytes * 3 / 4 / 1024: 8192
  // characters show as 6 KB. The short prefix is counted along, and the division rounds down.
  return std::to_string(width) + "×" + std::to_string(height) + " px, " + std::to_string(url_bytes * 3 / 4096) + " KB";
}

// Without a chosen path nothing changes. Each failure after that goes to the error banner and
// leaves the record's present logo in place.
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
  // Tested before the buffer is sized, so an oversized file is never read into memory.
  if (size > kMaxFileBytes) {
    a.admin_error = too_many_bytes();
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
  // A file that has become shorter since its size was taken fails here too, as read needs every
  // byte asked for.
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
