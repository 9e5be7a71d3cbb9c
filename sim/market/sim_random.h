#pragma once

#include <cstdint>

namespace pex::sim {

// A small seeded generator (SplitMix64) whose output is the same on every
// platform and library, so that a seed replays the same market.
class SimRandom {
 public:
  explicit SimRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform in [low, high).
  double Uniform(double low, double high) { return low + (high - low) * Unit(); }
  // Uniform integer in [low, high]; low when high < low.
  int Int(int low, int high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(Next() % span);
  }
  bool Chance(double p) { return Unit() < p; }
  // Roughly normal with mean 0 and deviation 1 (sum of four uniforms),
  // using only arithmetic so that it is exact across platforms.
  double Normal() {
    const double sum = Unit() + Unit() + Unit() + Unit();
    return (sum - 2.0) * 1.7320508075688772;  // sqrt(12 / 4)
  }

 private:
  std::uint64_t state_;
};

}  // namespace pex::sim
