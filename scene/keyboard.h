// Keyboard order: which objects take the focus, and what Tab, Space and Enter do.
#pragma once

#include <vector>

#include "scene/scene.h"

namespace zelkoria::scene {

enum class Key { Tab, Space, Enter };

// The objects that take the focus, in tab order. Labels and lines never do.
std::vector<ObjectName> FocusOrder();
ObjectName InitialFocus();

struct KeyOutcome {
  ObjectName focus;    // where the focus is after the key
  bool pressesButton;  // the key pressed the focused button: same as clicking it
};
KeyOutcome AfterKey(ObjectName focused, Key key, bool shift);

}  // namespace zelkoria::scene
