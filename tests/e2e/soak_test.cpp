// A soak: clicks at seeded random points all over Form1, away from both ways out. Every click the
// core's hit test says answers must show its box, which Enter closes; at the end the game still
// runs, holds the pointer, has no box open and has not grown in memory, and the button ends it.
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>

#include "harness.h"
#include "scene/geometry.h"

namespace e2e {
namespace {

namespace scene = zelkoria::scene;

constexpr unsigned kSeed = 1205;
constexpr int kMarginAroundWaysOut = 6;
constexpr long kGrowthLimitKb = 2048;
// Under AddressSanitizer (its quarantines and allocation records) the limit is twice as wide.
constexpr long kSanitizedGrowthLimitKb = 4096;
constexpr int kClicks = 300;
constexpr int kMeasureFrom = 50;  // the click after which memory is first read

bool NearAWayOut(Point p) {
  for (const scene::ObjectName wayOut : {scene::ObjectName::Command1, scene::ObjectName::Label1}) {
    const scene::PixelRect box = scene::BoxPixels(scene::Find(wayOut));
    if (p.x >= box.x - kMarginAroundWaysOut && p.x < box.x + box.width + kMarginAroundWaysOut &&
        p.y >= box.y - kMarginAroundWaysOut && p.y < box.y + box.height + kMarginAroundWaysOut) {
      return true;
    }
  }
  return false;
}

std::vector<Point> SoakPoints(unsigned seed, int count) {
  const scene::PixelRect client = scene::ClientArea();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> xs(0, client.width - 1), ys(0, client.height - 1);
  std::vector<Point> points;
  while (static_cast<int>(points.size()) < count) {
    const Point p{xs(random), ys(random)};
    if (!NearAWayOut(p)) points.push_back(p);
  }
  return points;
}

using Soak = TrappedGame;

TEST_F(Soak, RandomClicksAwayFromTheWaysOutLeaveTheGameWhole) {
  std::cout << "[ soak ] " << kClicks << " clicks, seed " << kSeed << "\n";
  RecordProperty("seed", static_cast<int>(kSeed));
  const std::vector<Point> points = SoakPoints(kSeed, kClicks);
  std::optional<long> residentBefore;
  int answered = 0;
  for (int i = 0; i < kClicks; ++i) {
    const Point at = points[i];
    std::ostringstream which;
    which << "(click " << i + 1 << " of " << kClicks << ", seed " << kSeed << ")";
    ASSERT_TRUE(game().x().FindBoxes(game().form1()).empty())
        << "a box is open before " << which.str() << "; the click before was at "
        << (i > 0 ? points[i - 1] : Point{});
    if (scene::HitTest(at.x, at.y)) {
      ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game(), at, which.str()));
      ++answered;
    } else {
      game().Click(at);
    }
    ASSERT_TRUE(game().Running()) << "the game ended after the click at " << at << " "
                                  << which.str();
    if (i + 1 == kMeasureFrom) residentBefore = ResidentKilobytes(game().GamePid());
  }
  std::cout << "[ soak ] " << answered << " clicks answered with a box\n";

  game().WaitUntilNoBox("after the last click");
  EXPECT_TRUE(game().Running()) << "the game ended after the soak";
  Point read;
  EXPECT_TRUE(game().PointerConfined(&read)) << "after the soak the pointer got to " << read;
  const std::optional<long> residentAfter = ResidentKilobytes(game().GamePid());
  ASSERT_TRUE(residentBefore && residentAfter) << "cannot read VmRSS of pid " << game().GamePid();
  std::cout << "[ soak ] VmRSS " << *residentBefore << " kB after click " << kMeasureFrom << ", "
            << *residentAfter << " kB after click " << kClicks << "\n";
  const long limitKb =
      std::getenv("ZELKORIA_E2E_SANITIZED") != nullptr ? kSanitizedGrowthLimitKb : kGrowthLimitKb;
  EXPECT_LT(*residentAfter - *residentBefore, limitKb)
      << "resident memory grew from " << *residentBefore << " kB to " << *residentAfter
      << " kB between click " << kMeasureFrom << " and click " << kClicks;

  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button at the end of the soak");
}

}  // namespace
}  // namespace e2e
