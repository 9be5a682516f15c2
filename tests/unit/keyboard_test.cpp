// Keyboard order: focus starts on the picture, Tab cycles picture and button, Space or Enter
// presses the button.
#include "scene/keyboard.h"

#include <gtest/gtest.h>

#include "object_names.h"

namespace zelkoria::scene {
namespace {

// Label2 to Label5 and the lines never take the focus.
TEST(Keyboard, OnlyThePictureAndTheButtonTakeTheFocus) {
  EXPECT_EQ(FocusOrder(), (std::vector<ObjectName>{ObjectName::Picture1, ObjectName::Command1}));
  EXPECT_EQ(InitialFocus(), ObjectName::Picture1);
}

TEST(Keyboard, KeysMoveAndPress) {
  struct Case {
    ObjectName focused;
    Key key;
    bool shift;
    ObjectName focus;
    bool presses;
  };
  // With two entries Tab and Shift+Tab both land on the other one; Label2, outside the order,
  // falls back to Picture1 on Tab.
  const Case cases[] = {
      {ObjectName::Picture1, Key::Tab, false, ObjectName::Command1, false},
      {ObjectName::Command1, Key::Tab, false, ObjectName::Picture1, false},
      {ObjectName::Picture1, Key::Tab, true, ObjectName::Command1, false},
      {ObjectName::Command1, Key::Tab, true, ObjectName::Picture1, false},
      {ObjectName::Command1, Key::Space, false, ObjectName::Command1, true},
      {ObjectName::Command1, Key::Enter, false, ObjectName::Command1, true},
      {ObjectName::Picture1, Key::Space, false, ObjectName::Picture1, false},
      {ObjectName::Picture1, Key::Enter, false, ObjectName::Picture1, false},
      {ObjectName::Label2, Key::Tab, false, ObjectName::Picture1, false},  // never focused
  };
  for (const Case& c : cases) {
    // Only Command1 with Space or Enter presses the button; on Picture1 those keys neither press
    // nor move the focus.
    const KeyOutcome outcome = AfterKey(c.focused, c.key, c.shift);
    EXPECT_EQ(outcome.focus, c.focus) << NameOf(c.focused) << " key " << int(c.key);
    EXPECT_EQ(outcome.pressesButton, c.presses) << NameOf(c.focused) << " key " << int(c.key);
  }
}

}  // namespace
}  // namespace zelkoria::scene
