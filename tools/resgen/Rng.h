#pragma once
// Deterministic pseudo random numbers for textures, noise and drum hits: the
// same seed gives the same files on every machine.

namespace resgen {

class Rng {
 public:
  explicit Rng(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
  unsigned next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  double uniform() { return (next() & 0xFFFFFF) / double(0x1000000); }
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  unsigned state_;
};

}  // namespace resgen
