#include "tax/RateSchedule.h"

#include "tax/ExtendedPrecision.h"

namespace kavrel {
namespace {

// Bounds and subtrahends are whole numbers, exact in single precision; the
// rates 0.50 and 0.25 are exact in single precision; the others are the
// doubles nearest to their decimals (0.70 is 0.69999999999999995559...).
struct Bracket {
  float lower_bound;
  double rate;
  float subtrahend;
};

constexpr Bracket kBrackets[] = {
    {1000000.0f, 0.70, 133550.0f}, {450000.0f, 0.65, 83550.0f}, {350000.0f, 0.60, 61050.0f},
    {270000.0f, 0.55, 43550.0f},   {200000.0f, 0.50f, 30050.0f}, {150000.0f, 0.45, 20050.0f},
    {100000.0f, 0.40, 12550.0f},   {65000.0f, 0.35, 7550.0f},    {40000.0f, 0.30, 4300.0f},
    {25000.0f, 0.25f, 2300.0f},    {14000.0f, 0.20, 1050.0f},    {7000.0f, 0.15, 350.0f},
};

constexpr double kLowestRate = 0.10;

}  // namespace

double TaxOnShare(double share) {
  for (const Bracket& bracket : kBrackets) {
    if (share > bracket.lower_bound) {
      Extended product = static_cast<Extended>(share) * static_cast<Extended>(bracket.rate);
      Extended difference = product - static_cast<Extended>(bracket.subtrahend);
      return static_cast<double>(difference);
    }
  }
  Extended product = static_cast<Extended>(share) * static_cast<Extended>(kLowestRate);
  return static_cast<double>(product);
}

}  // namespace kavrel
