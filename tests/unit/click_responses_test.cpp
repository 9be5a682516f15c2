// What each click does, in order: message, release, end.
#include "responses/click_responses.h"

#include <gtest/gtest.h>

#include "object_names.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"
#include "scene/text_layout.h"

namespace zelkoria {
namespace {

using scene::ObjectName;
using Names = std::vector<std::string>;

// Drops every newline, so a message that may have been wrapped into lines can be compared with its
// unbroken expected text.
std::string Unwrapped(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\n') out += c;
  return out;
}

// Clicks an object through Form1 and reports whether the program ended.
bool Click(ObjectName object) {
  // The fake reports the end of the program by throwing fake::ProgramEnded; catching it turns an
  // end into true and a normal return into false.
  try {
    app::Form1_Click(object);
  } catch (const fake::ProgramEnded&) {
    return true;
  }
  return false;
}

TEST(ClickResponses, TeasingObjectsShowTheirMessageAndKeepThePlayer) {
  struct Case {
    ObjectName object;
    std::string message;
  };
  const Case cases[] = {
      {ObjectName::Label2, "だからここクリックしても無駄だって（笑）"},
      {ObjectName::Label3, "無駄無駄（笑）"},
      {ObjectName::Label4, "画面は綺麗かな？"},
      {ObjectName::Label5, "感想メール欲しいなｗ"},
      {ObjectName::Picture1,
       "俺は遺伝子操作によってうまれた龍だ、どこかにここから出るアイテムがあるはずだ・・・"
       "探してみろ・・・そして俺を始末してくれ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(scene::NameOf(c.object));
    fake::Reset();
    EXPECT_FALSE(Click(c.object));
    // A second click must record a second, identical ShowMessage, which the checks below compare
    // against the first.
    EXPECT_FALSE(Click(c.object));  // the same box, every time
    ASSERT_EQ(fake::CallNames(), (Names{"ShowMessage", "ShowMessage"}));
    EXPECT_EQ(Unwrapped(fake::Calls()[0].text), c.message);
    EXPECT_EQ(fake::Calls()[1].text, fake::Calls()[0].text);
    // A width of 1 << 20 keeps BreakLines from adding breaks of its own, so each line is one
    // already in the message, and each must fit within kMessageTextWidth under FixedMeasure.
    for (const std::string& line :
         scene::BreakLines(fake::Calls()[0].text, 1 << 20, scene::FixedMeasure))
      EXPECT_LE(scene::LineWidth(line, scene::FixedMeasure), scene::kMessageTextWidth);
  }
}

TEST(ClickResponses, HiddenExitCongratulatesThenReleasesThenEnds) {
  fake::Reset();
  EXPECT_TRUE(Click(ObjectName::Label1));
  // The order matters: the message shows while the cursor is still confined, then the clip is
  // released, and only then does the program end.
  ASSERT_EQ(fake::CallNames(), (Names{"ShowMessage", "ClipCursor", "EndProgram"}));
  EXPECT_EQ(fake::Calls()[0].text, "おめでとう！貴方は脱出に成功しました！！");
  // A ClipCursor call without a rectangle is a release, not a new confinement.
  EXPECT_FALSE(fake::Calls()[1].hasRect);
}

TEST(ClickResponses, EmergencyButtonReleasesAndEndsWithoutAMessage) {
  fake::Reset();
  EXPECT_TRUE(Click(ObjectName::Command1));
  ASSERT_EQ(fake::CallNames(), (Names{"ClipCursor", "EndProgram"}));
  EXPECT_FALSE(fake::Calls()[0].hasRect);
}

TEST(ClickResponses, LinesDoNothing) {
  fake::Reset();
  for (const scene::SceneObject& object : scene::kScene) {
    if (object.kind == scene::ObjectKind::Line) {
      EXPECT_FALSE(Click(object.id)) << scene::NameOf(object.id);
    }
  }
  // Reset runs once before the loop, so this single empty check covers every Line in kScene.
  EXPECT_TRUE(fake::Calls().empty());
}

TEST(ClickResponses, TheFocusedButtonPressedFromTheKeyboardIsAClick) {
  fake::Reset();
  ObjectName focus = scene::InitialFocus();
  // The initial focus is the picture, so Space records nothing; one Tab moves the focus to
  // Command1, where Space counts as a click.
  focus = app::Form1_KeyDown(focus, scene::Key::Space, false);  // on the picture: nothing
  EXPECT_TRUE(fake::Calls().empty());
  focus = app::Form1_KeyDown(focus, scene::Key::Tab, false);
  EXPECT_EQ(focus, ObjectName::Command1);
  EXPECT_THROW(app::Form1_KeyDown(focus, scene::Key::Space, false), fake::ProgramEnded);
  EXPECT_EQ(fake::CallNames(), (Names{"ClipCursor", "EndProgram"}));
}

// Backends report the left button's downs and ups; the core decides what is a click.
TEST(ClickResponses, APressAndAReleaseOnTheSameObjectAreItsClick) {
  struct Case {
    const char* what;
    int downX, downY, upX, upY;
    Names calls;
  };
  // A click is a down and an up over the same object. Down on Label2 at (420, 30) and up on Label3
  // at (420, 150) records nothing, and so does a press and release on a bar.
  const Case cases[] = {
      {"on Label3", 420, 150, 430, 160, {"ShowMessage"}},
      {"from Label2 onto Label3", 420, 30, 420, 150, {}},
      {"on Picture1, the comma's bottom row", 12, 176, 80, 300, {"ShowMessage"}},
      {"from the comma onto Picture1", 12, 168, 12, 176, {}},
      {"on a bar", 24, 100, 24, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::Reset();
    app::Form1_LeftButtonDown(c.downX, c.downY);
    app::Form1_LeftButtonUp(c.upX, c.upY);
    EXPECT_EQ(fake::CallNames(), c.calls);
  }
  fake::Reset();
  // An up with no down before it must not count as a click, even at Label3's spot.
  app::Form1_LeftButtonUp(420, 150);  // an up with no down of its own
  EXPECT_EQ(fake::CallNames(), Names{});
}

}  // namespace
}  // namespace zelkoria
