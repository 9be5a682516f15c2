// The confinement steps, against a recording fake of the four user32 calls.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "confine/confinement.h"
#include "platform/fake/fake_platform.h"

namespace zelkoria {
namespace {

using Names = std::vector<std::string>;

TEST(Confinement, ClipsToTheClientAreaInScreenCoordinates) {
  struct Case {
    int originX, originY;
  };
  for (Case c : {Case{0, 0}, Case{271, 175}, Case{-100, -30}, Case{3000, 2000}}) {
    fake::Reset({.originX = c.originX, .originY = c.originY});
    confine::ConfineCursorToClientArea();
    ASSERT_EQ(fake::CallNames(),
              (Names{"GetClientRect", "ClientToScreen", "OffsetRect", "ClipCursor"}));
    const fake::Call& clip = fake::Calls().back();
    ASSERT_TRUE(clip.hasRect);
    EXPECT_EQ(clip.rect.left, c.originX);
    EXPECT_EQ(clip.rect.top, c.originY);
    // right and bottom lie just outside, so every client pixel is reachable and no frame pixel
    EXPECT_EQ(clip.rect.right, c.originX + 482);
    EXPECT_EQ(clip.rect.bottom, c.originY + 417);
  }
}

TEST(Confinement, ReleaseIsClipCursorWithoutARectangleAndRepeats) {
  fake::Reset();
  confine::ReleaseCursorConfinement();
  confine::ReleaseCursorConfinement();
  ASSERT_EQ(fake::CallNames(), (Names{"ClipCursor", "ClipCursor"}));
  for (const fake::Call& call : fake::Calls()) EXPECT_FALSE(call.hasRect);
}

TEST(Form1LifeCycle, LoadConfinesAndUnloadReleasesWithoutCancelling) {
  fake::Reset({.originX = 10, .originY = 20});
  app::Form1_Load();
  EXPECT_TRUE(fake::Calls().back().hasRect);
  bool cancel = false;
  app::Form1_Unload(cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(fake::CallNames().back(), "ClipCursor");
  EXPECT_FALSE(fake::Calls().back().hasRect);
}

// Another program moving Form1 must not leave the player held where the window was.
TEST(Form1LifeCycle, AMoveTakesTheConfinementAlongOnlyBetweenLoadAndUnload) {
  bool cancel = false;
  fake::Reset();
  app::Form1_Unload(cancel);  // whatever an earlier test left, Form1 is now closed
  fake::Reset();
  app::Form1_Moved();
  EXPECT_TRUE(fake::Calls().empty()) << "a move before the load confined the cursor";

  fake::Reset({.originX = 10, .originY = 20});
  app::Form1_Load();
  fake::Reset({.originX = 500, .originY = 300});
  app::Form1_Moved();
  ASSERT_EQ(fake::CallNames(),
            (Names{"GetClientRect", "ClientToScreen", "OffsetRect", "ClipCursor"}));
  const fake::Call& clip = fake::Calls().back();
  ASSERT_TRUE(clip.hasRect);
  EXPECT_EQ(clip.rect.left, 500);
  EXPECT_EQ(clip.rect.top, 300);
  EXPECT_EQ(clip.rect.right, 982);
  EXPECT_EQ(clip.rect.bottom, 717);

  app::Form1_Unload(cancel);
  fake::Reset();
  app::Form1_Moved();
  EXPECT_TRUE(fake::Calls().empty()) << "a move after the unload confined the cursor again";
}

}  // namespace
}  // namespace zelkoria
