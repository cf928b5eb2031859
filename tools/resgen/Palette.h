#pragma once
// The one palette every picture draws from, so screens, sprites and HUD match.

namespace resgen {

struct Rgb {
  double r, g, b, a;
  constexpr Rgb(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Rgb withAlpha(double alpha) const { return Rgb(r, g, b, alpha); }
  constexpr Rgb mix(const Rgb& o, double t) const {
    return Rgb(r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t);
  }
  constexpr Rgb lighter(double t) const { return mix(Rgb(1, 1, 1, a), t); }
  constexpr Rgb darker(double t) const { return mix(Rgb(0, 0, 0, a), t); }
};

namespace pal {
// Neutrals
constexpr Rgb ink(0.07, 0.06, 0.11);
constexpr Rgb night(0.10, 0.09, 0.17);
constexpr Rgb slate(0.19, 0.19, 0.30);
constexpr Rgb steel(0.42, 0.45, 0.55);
constexpr Rgb mist(0.78, 0.80, 0.88);
constexpr Rgb paper(0.97, 0.96, 0.92);
constexpr Rgb white(1, 1, 1);
constexpr Rgb black(0, 0, 0);

// Accents
constexpr Rgb gold(1.00, 0.80, 0.22);
constexpr Rgb cream(1.00, 0.93, 0.72);
constexpr Rgb health(0.30, 0.86, 0.36);
constexpr Rgb danger(0.92, 0.16, 0.20);
constexpr Rgb exp(0.36, 0.62, 1.00);
constexpr Rgb bomb(1.00, 0.56, 0.12);

// The three heroes
constexpr Rgb uldra(0.97, 0.40, 0.14);    // flames
constexpr Rgb zub(0.22, 0.55, 0.98);      // vectors
constexpr Rgb torvin(0.78, 0.28, 0.86);   // paint

// Enemies
constexpr Rgb geo(0.62, 0.55, 0.28);      // geometry trash
constexpr Rgb quad(0.50, 0.56, 0.64);     // armoured square
constexpr Rgb xorGate(1.00, 0.84, 0.16);  // exclusive-or
constexpr Rgb xnorGate(0.20, 0.88, 0.90); // exclusive-or, inverted
constexpr Rgb andGate(0.36, 0.84, 0.30);  // and
constexpr Rgb nandGate(1.00, 0.34, 0.50); // and-not
constexpr Rgb troll(0.46, 0.62, 0.56);  // stone troll
constexpr Rgb boss(0.74, 0.08, 0.16);
constexpr Rgb boss2(0.46, 0.16, 0.72);
constexpr Rgb zap(0.55, 0.95, 1.00);
}  // namespace pal

}  // namespace resgen
