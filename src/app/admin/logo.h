// The company logo of the settings form: a picked PNG or JPEG becomes a PNG data URL that
// fits 600 × 200, and a stored logo is decoded for its preview. Both are outside input,
// read by libpng and libjpeg-turbo (image_decoders.h) held to 4096 × 4096 pixels, to the
// file's bytes and to a memory limit before any pixel is decoded.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/admin/admin_state.h"

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // 8-bit RGBA, rows top to bottom
};

inline constexpr int LOGO_MAX_WIDTH = 600;
inline constexpr int LOGO_MAX_HEIGHT = 200;
inline constexpr int IMAGE_MAX_SIDE = 4096;  // larger images are never decoded
inline constexpr std::size_t LOGO_MAX_CHARS = 300000;  // of the data URL
inline constexpr std::string_view LOGO_PREFIX = "data:image/png;base64,";

// An image decoded from PNG or JPEG bytes, or the reason it could not be.
std::variant<RgbaImage, std::string> decode_image(std::string_view bytes);

// The size an image of w × h takes to fit 600 × 200 keeping its shape; never larger.
std::pair<int, int> logo_fit_size(int width, int height);

// The image resampled to w × h with a Lanczos filter of window 3 (alpha premultiplied
// while filtering). None when the memory cannot be had.
std::optional<RgbaImage> resize_lanczos3(const RgbaImage& image, int width, int height);

// PNG bytes of the image; none when the encoder fails.
std::optional<std::string> encode_png(const RgbaImage& image);

// Standard base64 without line breaks, padding optional; none for any other character.
std::optional<std::string> decode_base64(std::string_view text);

// What a picked file becomes: the data URL, or the message to show.
struct LogoOutcome {
  bool ok = false;
  std::string text;  // the data URL when ok, else the message
};
LogoOutcome logo_from_file_bytes(std::string_view bytes);
// The data URL into the record's "logo" when it is at most 300,000 characters; else the
// message, the record unchanged.
std::optional<std::string> accept_logo_url(Json& record, std::string url);

// The image of a stored logo ("data:...,{base64}"), or none when it cannot be shown.
std::optional<RgbaImage> decode_logo_data_url(std::string_view text);

// 64-bit FNV-1a of the logo text: the preview decodes once per distinct text.
std::uint64_t logo_text_hash(std::string_view text);
// The preview's scale: the image fits 190 × 46, never enlarged.
float logo_preview_scale(int width, int height);
// "{w}×{h} px, {KB} KB", the KB from the data URL's length in bytes.
std::string logo_size_label(int width, int height, std::size_t url_bytes);

// «Επιλογή εικόνας…»: asks for an image file and puts its logo into the open settings
// form, or the message into the error banner.
void pick_logo(AdminState& a);
