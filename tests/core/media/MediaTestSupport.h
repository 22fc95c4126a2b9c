#pragma once
// Small helpers shared by the media tests.
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "base/MonoBitmap.h"
#include "base/Observers.h"

namespace orx::test {

// Records every usage report, in order.
class RecordingUsage : public UsageObserver {
 public:
  void OnAreaUsage(int area, unsigned bytes) override { reports.emplace_back(area, bytes); }
  std::vector<std::pair<int, unsigned>> reports;
};

inline MonoBitmap RandomPicture(int width, int height, std::mt19937& rng) {
  MonoBitmap picture(width, height, false);
  std::bernoulli_distribution lit(0.5);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.Set(x, y, lit(rng));
  return picture;
}

}  // namespace orx::test
