// The two noise generators of Add Noise, each started from a band's seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lm::pixelfx {

// Uniform noise of -amount .. amount - 1 added to each byte: the state read
// as an unsigned word modulo 2 x amount, then stepped by the minimal-standard
// multiplier (Schrage's method; 0 or less wraps by 2^31 - 1).
class UniformNoise {
 public:
  UniformNoise(int32_t seed, uint32_t amount) : state_(uint32_t(seed)), amount_(amount) {}
  uint8_t Add(uint8_t source) {
    const int64_t noise = int64_t(state_ % (2 * amount_)) - int64_t(amount_);
    const uint32_t hi = state_ / 127773u, lo = state_ % 127773u;
    auto t = int32_t(uint32_t(16807u * lo - 2836u * hi));
    if (t <= 0) t += 2147483647;
    state_ = uint32_t(t);
    return uint8_t(std::clamp<int64_t>(source + noise, 0, 255));
  }

 private:
  uint32_t state_;
  uint32_t amount_;
};

// Gaussian noise of deviation `amount`: polar Box-Muller pairs over the
// minimal-standard generator with a 32-entry shuffle. Each band starts
// afresh from its seed, the shuffle table refilled and no deviate left from
// the band or run before, so a recorded seed gives the recorded noise.
class GaussianNoise {
 public:
  GaussianNoise(int32_t seed, double amount) : state_(seed), amount_(amount) {}
  uint8_t Add(uint8_t source) {
    const double value = std::trunc(source + amount_ * Deviate());
    return uint8_t(std::clamp(value, 0.0, 255.0));
  }
  double Deviate() {
    if (cached_) {
      cached_ = false;
      return cache_;
    }
    double x = 0, y = 0, s = 0;
    do {
      x = 2 * Uniform() - 1;
      y = 2 * Uniform() - 1;
      s = x * x + y * y;
    } while (s >= 1 || s == 0);
    const double f = std::sqrt(-2 * std::log(s) / s);
    cache_ = x * f;
    cached_ = true;
    return y * f;
  }
  // A number in (0, 1).
  double Uniform() {
    if (state_ <= 0 || output_ == 0) {
      state_ = int32_t(std::max<int64_t>(-int64_t(state_), 1));
      for (int32_t j = 39; j >= 0; --j) {
        Step();
        if (j < 32) table_[j] = state_;
      }
      output_ = table_[0];
    }
    Step();
    const int32_t j = output_ / (1 << 26);
    output_ = table_[j];
    table_[j] = state_;
    return std::min(output_ * 4.656612875245797e-10, 0.99999988);
  }

 private:
  void Step() {
    const int32_t k = state_ / 127773;
    state_ = 16807 * (state_ - k * 127773) - 2836 * k;
    if (state_ < 0) state_ += 2147483647;
  }

  int32_t state_;
  double amount_;
  int32_t table_[32] = {};
  int32_t output_ = 0;
  double cache_ = 0;
  bool cached_ = false;
};

}  // namespace lm::pixelfx
