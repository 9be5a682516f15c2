// What a click on each object does: a teasing message, a way out, or both.
#pragma once

#include "scene/scene.h"

namespace zelkoria::responses {

// Runs the object's response: shows its message, if any, and returns once the box is closed.
// True for a way out, which Form1's life cycle then takes (the cursor freed, the program ended).
// The lines have none.
bool RespondToClick(scene::ObjectName object);

}  // namespace zelkoria::responses
