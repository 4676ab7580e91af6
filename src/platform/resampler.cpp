// The windowed-sinc resampler: one table of the filter, looked up between its steps, a
// sliding window of source frames, and an exact rational clock for the output times.
#include "platform/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

constexpr int kZeroCrossings = 24;  // each side, in frames of the lower rate
constexpr int kTableSteps = 512;    // table entries per frame of the lower rate
constexpr double kCutoff = 0.90;    // of the lower rate's Nyquist frequency
constexpr double kBeta = 7.5;       // Kaiser window: about 75 dB of stop band
constexpr std::size_t kChunkFrames = 1024;
constexpr std::size_t kMaxScratchValues = 16384;

double bessel_i0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 100 && term > 1e-14 * sum; ++k) {
    double f = x / (2.0 * k);
    term *= f * f;
    sum += term;
  }
  return sum;
}

// The filter at u frames of the lower rate from its centre, for u in [0, kZeroCrossings],
// with one zero entry past the end so that a lookup may always read the next entry.
const std::vector<float>& filter_table() {
  static const std::vector<float> table = [] {
    const int n = kZeroCrossings * kTableSteps;
    std::vector<float> t(static_cast<std::size_t>(n) + 2, 0.0f);
    const double pi = 3.14159265358979323846;
    const double i0_beta = bessel_i0(kBeta);
    for (int i = 0; i <= n; ++i) {
      double u = static_cast<double>(i) / kTableSteps;
      double x = pi * kCutoff * u;
      double sinc = i == 0 ? 1.0 : std::sin(x) / x;
      double r = u / kZeroCrossings;
      double window = bessel_i0(kBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / i0_beta;
      t[static_cast<std::size_t>(i)] = static_cast<float>(kCutoff * sinc * window);
    }
    return t;
  }();
  return table;
}

}  // namespace

Resampler::Resampler(const PcmSource& sound, int out_rate, bool mix_to_mono)
    : sound_(sound),
      mix_(mix_to_mono),
      channels_(mix_to_mono ? 1 : std::max(1, sound.channels())),
      source_channels_(std::max(1, sound.channels())),
      frames_(sound.frame_count()) {
  auto in = static_cast<std::uint64_t>(std::max(1, sound.sample_rate()));
  auto out = static_cast<std::uint64_t>(std::max(1, out_rate));
  std::uint64_t g = std::gcd(in, out);
  step_num_ = in / g;
  step_den_ = out / g;
  same_rate_ = step_num_ == step_den_;
  scale_ = static_cast<float>(std::min(1.0, static_cast<double>(out) / static_cast<double>(in)));
  half_width_ = static_cast<int>(std::ceil(kZeroCrossings / static_cast<double>(scale_)));
  if (!same_rate_) {
    window_capacity_ = 2 * static_cast<std::size_t>(half_width_) + kChunkFrames;
    window_.assign(window_capacity_ * static_cast<std::size_t>(channels_), 0.0f);
    weights_.assign(2 * static_cast<std::size_t>(half_width_), 0.0f);
  }
  if (mix_)
    scratch_.assign(std::max<std::size_t>(1, kMaxScratchValues / static_cast<std::size_t>(source_channels_)) *
                        static_cast<std::size_t>(source_channels_),
                    0.0f);
  restart(0);
}

void Resampler::restart(std::uint64_t first) {
  first_ = std::min(first, frames_);
  produced_ = 0;
  std::uint64_t left = frames_ - first_;
  total_ = same_rate_ ? left : (left * step_den_ + step_num_ - 1) / step_num_;
  window_frames_ = 0;
}

std::uint64_t Resampler::source_frame(std::uint64_t done) const {
  std::uint64_t f = first_ + (same_rate_ ? done : done * step_num_ / step_den_);
  return std::min(f, frames_);
}

void Resampler::read_source(std::uint64_t first, std::size_t count, float* out) {
  if (!mix_) {
    sound_.read(first, count, out);
    return;
  }
  const auto sc = static_cast<std::size_t>(source_channels_);
  const std::size_t piece = scratch_.size() / sc;
  while (count > 0) {
    std::size_t n = std::min(count, piece);
    sound_.read(first, n, scratch_.data());
    for (std::size_t f = 0; f < n; ++f) {
      float sum = 0.0f;
      for (std::size_t c = 0; c < sc; ++c) sum += scratch_[f * sc + c];
      out[f] = sum / static_cast<float>(sc);
    }
    first += n;
    out += n;
    count -= n;
  }
}

void Resampler::fill(std::int64_t lo) {
  const auto ch = static_cast<std::size_t>(channels_);
  std::size_t keep = 0;
  const std::int64_t old_hi = window_lo_ + static_cast<std::int64_t>(window_frames_);
  if (window_frames_ > 0 && lo >= window_lo_ && lo < old_hi) {
    keep = static_cast<std::size_t>(old_hi - lo);
    std::memmove(window_.data(), window_.data() + static_cast<std::size_t>(lo - window_lo_) * ch, keep * ch * sizeof(float));
  }
  window_lo_ = lo;
  // Frames before the start and after the end of the sound are silence.
  const auto frames = static_cast<std::int64_t>(frames_);
  for (std::size_t i = keep; i < window_capacity_;) {
    std::int64_t f = lo + static_cast<std::int64_t>(i);
    if (f < 0 || f >= frames) {
      std::size_t n = f < 0 ? std::min(window_capacity_ - i, static_cast<std::size_t>(-f)) : window_capacity_ - i;
      std::fill(window_.begin() + static_cast<std::ptrdiff_t>(i * ch), window_.begin() + static_cast<std::ptrdiff_t>((i + n) * ch),
                0.0f);
      i += n;
    } else {
      std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(window_capacity_ - i), frames - f));
      read_source(static_cast<std::uint64_t>(f), n, window_.data() + i * ch);
      i += n;
    }
  }
  window_frames_ = window_capacity_;
}

std::size_t Resampler::pull(float* out, std::size_t count) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining()));
  if (n == 0) return 0;
  if (same_rate_) {
    read_source(first_ + produced_, n, out);
    produced_ += n;
    return n;
  }
  const auto ch = static_cast<std::size_t>(channels_);
  const std::vector<float>& table = filter_table();
  const float steps = static_cast<float>(kTableSteps) * scale_;
  const std::size_t taps = 2 * static_cast<std::size_t>(half_width_);
  for (std::size_t j = 0; j < n; ++j, ++produced_) {
    // The output time in source frames: whole part and fraction, exactly.
    std::uint64_t t = produced_ * step_num_;
    auto whole = static_cast<std::int64_t>(first_ + t / step_den_);
    double fraction = static_cast<double>(t % step_den_) / static_cast<double>(step_den_);
    std::int64_t lo = whole - half_width_ + 1;  // taps lo .. whole + half_width_
    if (window_frames_ == 0 || lo < window_lo_ ||
        lo + static_cast<std::int64_t>(taps) > window_lo_ + static_cast<std::int64_t>(window_frames_))
      fill(lo);
    float sum = 0.0f;
    for (std::size_t k = 0; k < taps; ++k) {
      // Distance from the output time, in table steps.
      double d = std::abs(static_cast<double>(lo + static_cast<std::int64_t>(k) - whole) - fraction);
      float at = static_cast<float>(d) * steps;
      auto i = static_cast<std::size_t>(at);
      float w = 0.0f;
      if (i < table.size() - 1) {
        float f = at - static_cast<float>(i);
        w = table[i] + f * (table[i + 1] - table[i]);
      }
      weights_[k] = w;
      sum += w;
    }
    const float* src = window_.data() + static_cast<std::size_t>(lo - window_lo_) * ch;
    float* o = out + j * ch;
    for (std::size_t c = 0; c < ch; ++c) o[c] = 0.0f;
    for (std::size_t k = 0; k < taps; ++k) {
      const float w = weights_[k];
      const float* s = src + k * ch;
      for (std::size_t c = 0; c < ch; ++c) o[c] += w * s[c];
    }
    // Divided by the weights' sum, so that a constant keeps its level at every phase.
    const float norm = sum != 0.0f ? 1.0f / sum : 0.0f;
    for (std::size_t c = 0; c < ch; ++c) o[c] = std::clamp(o[c] * norm, -1.0f, 1.0f);
  }
  return n;
}
