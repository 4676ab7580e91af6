// The company logo on the interface thread: a picked image of the largest accepted size
// turned into the logo's data URL (decode, Lanczos-3 fit, PNG, base64), and the hash of
// a stored logo of the largest length, which the preview takes every frame.
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "app/admin/logo.h"

namespace {
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string gradient_png(int w, int h) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<unsigned char>(x * 255 / w);
      p[1] = static_cast<unsigned char>(y * 255 / h);
      p[2] = 128;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(append, &out, w, h, 4, px.data(), w * 4);
  return out;
}

void BM_LogoFromLargestImage(benchmark::State& state) {
  std::string png = gradient_png(4096, 4096);
  for (auto _ : state) {
    LogoOutcome logo = logo_from_file_bytes(png);
    benchmark::DoNotOptimize(logo.text.size());
  }
}
BENCHMARK(BM_LogoFromLargestImage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResizeOnly(benchmark::State& state) {
  RgbaImage img{4096, 4096, std::vector<unsigned char>(4096u * 4096u * 4u, 200)};
  for (auto _ : state) benchmark::DoNotOptimize(resize_lanczos3(img, 600, 600)->pixels.data());
}
BENCHMARK(BM_ResizeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HashOfLargestLogo(benchmark::State& state) {
  std::string text(LOGO_MAX_CHARS, 'Q');
  for (auto _ : state) benchmark::DoNotOptimize(logo_text_hash(text));
}
BENCHMARK(BM_HashOfLargestLogo)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
