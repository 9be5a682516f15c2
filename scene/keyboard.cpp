// Keyboard order, read from the tab indices of the layout table.
#include "scene/keyboard.h"

#include <algorithm>

namespace zelkoria::scene {

// Only buttons and picture boxes with a tab index become stops. With the table's indices that is
// Picture1 (0), then Command1 (2). The labels' indices are never read.
std::vector<ObjectName> FocusOrder() {
  std::vector<const SceneObject*> stops;
  for (const SceneObject& object : kScene) {
    const bool focusable =
        object.kind == ObjectKind::CommandButton || object.kind == ObjectKind::PictureBox;
    if (focusable && object.tabIndex) stops.push_back(&object);
  }
  std::sort(stops.begin(), stops.end(),
            [](const SceneObject* a, const SceneObject* b) { return *a->tabIndex < *b->tabIndex; });
  std::vector<ObjectName> order;
  for (const SceneObject* stop : stops) order.push_back(stop->id);
  return order;
}

// front() needs at least one stop; the table gives two.
ObjectName InitialFocus() { return FocusOrder().front(); }

KeyOutcome AfterKey(ObjectName focused, Key key, bool shift) {
  const std::vector<ObjectName> order = FocusOrder();
  auto at = std::find(order.begin(), order.end(), focused);
  // A focus that is not a stop goes back to the initial one, and nothing is pressed.
  if (at == order.end()) return {InitialFocus(), false};
  switch (key) {
    case Key::Tab: {
      const auto n = static_cast<std::ptrdiff_t>(order.size());
      const auto i = at - order.begin();
      // Shift adds n-1, which steps back by one modulo n. With two stops, either direction moves
      // to the other.
      return {order[static_cast<std::size_t>((i + (shift ? n - 1 : 1)) % n)], false};
    }
    case Key::Space:
    case Key::Enter:
      // Only a button is pressed; Space or Enter on Picture1 leaves everything as it was.
      return {focused, Find(focused).kind == ObjectKind::CommandButton};
  }
  return {focused, false};
}

}  // namespace zelkoria::scene
