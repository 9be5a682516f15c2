// The confinement steps, against a recording fake of the four user32 calls, and Form1's life
// cycle around them.
#include "confine/confinement.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace zelkoria {
namespace {

using Names = std::vector<std::string>;

TEST(Confinement, ClipsToTheClientAreaInScreenCoordinates) {
  struct Case {
    int originX, originY;
  };
  for (Case c : {Case{0, 0}, Case{271, 175}, Case{-100, -30}, Case{3000, 2000}}) {
    fake::Reset({.originX = c.originX, .originY = c.originY});
    const std::optional<platform::RECT> taken = confine::ConfineCursorToClientArea();
    ASSERT_EQ(fake::CallNames(), (Names{"GetClientRect", "ClientToScreen", "ClipCursor"}));
    const fake::Call& clip = fake::Calls().back();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->left, clip.rect.left);
    EXPECT_EQ(taken->bottom, clip.rect.bottom);
    ASSERT_TRUE(clip.hasRect);
    EXPECT_EQ(clip.rect.left, c.originX);
    EXPECT_EQ(clip.rect.top, c.originY);
    // right and bottom lie just outside, so every client pixel is reachable and no frame pixel
    EXPECT_EQ(clip.rect.right, c.originX + 482);
    EXPECT_EQ(clip.rect.bottom, c.originY + 417);
  }
}

TEST(Confinement, AWindowThatCannotBeReadIsNotClippedTo) {
  fake::Reset({.readable = false});
  EXPECT_FALSE(confine::ConfineCursorToClientArea().has_value());
  EXPECT_EQ(fake::CallNames(), (Names{}));
  EXPECT_FALSE(fake::Clip().has_value());
}

TEST(Confinement, ReleaseIsClipCursorWithoutARectangleAndRepeats) {
  fake::Reset();
  confine::ReleaseCursorConfinement();
  confine::ReleaseCursorConfinement();
  ASSERT_EQ(fake::CallNames(), (Names{"ClipCursor", "ClipCursor"}));
  for (const fake::Call& call : fake::Calls()) EXPECT_FALSE(call.hasRect);
}

TEST(Form1LifeCycle, LoadConfinesOnceAndACloseRequestReleasesThenEnds) {
  fake::Reset({.originX = 10, .originY = 20});
  app::Form1_Load();
  ASSERT_FALSE(fake::Calls().empty());
  EXPECT_TRUE(fake::Calls().back().hasRect);
  fake::ChangeWorld({.originX = 10, .originY = 20});
  app::Form1_Load();  // a backend may report Form1 on screen again: nothing more happens
  EXPECT_TRUE(fake::Calls().empty()) << "a second load did something";
  fake::ChangeWorld({.originX = 10, .originY = 20});
  EXPECT_THROW(app::Form1_CloseRequested(), fake::ProgramEnded);
  ASSERT_EQ(fake::CallNames(), (Names{"ClipCursor", "EndProgram"}));
  EXPECT_FALSE(fake::Calls().front().hasRect);
  EXPECT_EQ(fake::NextCheckMs(), 0) << "a look is still scheduled after the end";
}

// Another program moving or resizing Form1 must not leave the player held where the window was,
// nor in part of it.
TEST(Form1LifeCycle, TheConfinementFollowsTheClientAreaOnlyBetweenLoadAndEnd) {
  fake::Reset();
  app::Form1_CheckTrap();
  EXPECT_TRUE(fake::Calls().empty()) << "a look before the load confined the cursor";

  struct Change {
    const char* what;
    fake::World world;
  };
  const Change changes[] = {
      {"moved", {.originX = 500, .originY = 300}},
      {"resized", {.clientWidth = 1024, .clientHeight = 729, .originX = 500, .originY = 300}},
      {"moved and resized back", {.originX = 3, .originY = 22}},
  };
  fake::Reset({.originX = 10, .originY = 20});
  app::Form1_Load();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    fake::ChangeWorld(change.world);
    app::Form1_CheckTrap();
    // The look reads the client area once, and the take confines to what it read.
    ASSERT_EQ(fake::CallNames(), (Names{"GetClientRect", "ClientToScreen", "ClipCursor"}));
    const fake::Call& clip = fake::Calls().back();
    ASSERT_TRUE(clip.hasRect);
    EXPECT_EQ(clip.rect.left, change.world.originX);
    EXPECT_EQ(clip.rect.top, change.world.originY);
    EXPECT_EQ(clip.rect.right, change.world.originX + change.world.clientWidth);
    EXPECT_EQ(clip.rect.bottom, change.world.originY + change.world.clientHeight);
  }

  EXPECT_THROW(app::Form1_CloseRequested(), fake::ProgramEnded);
  fake::ChangeWorld({.originX = 40, .originY = 50});
  app::Form1_CheckTrap();
  EXPECT_TRUE(fake::Calls().empty()) << "a look after the end confined the cursor again";
}

}  // namespace
}  // namespace zelkoria
