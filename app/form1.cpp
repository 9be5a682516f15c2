// Form1's notification handlers: load confines, a move takes the confinement along, unload
// releases, clicks go to the responses.
#include "confine/confinement.h"
#include "platform/platform.h"
#include "responses/click_responses.h"

namespace zelkoria::app {

namespace {
bool confining = false;  // between the load and the unload
}  // namespace

void Form1_Load() {
  confining = true;
  confine::ConfineCursorToClientArea();
}

void Form1_Unload(bool& /*cancel: never set, the window always closes*/) {
  confining = false;
  confine::ReleaseCursorConfinement();
}

// A rectangle left where the window was would hold the player away from both ways out.
void Form1_Moved() {
  if (confining) confine::ConfineCursorToClientArea();
}

void Form1_Click(scene::ObjectName object) { responses::RespondToClick(object); }

scene::ObjectName Form1_KeyDown(scene::ObjectName focused, scene::Key key, bool shift) {
  const scene::KeyOutcome outcome = scene::AfterKey(focused, key, shift);
  if (outcome.pressesButton) Form1_Click(outcome.focus);
  return outcome.focus;
}

}  // namespace zelkoria::app
