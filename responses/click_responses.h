// What a click on each object does: a teasing message, a way out, or both.
#pragma once

#include "scene/scene.h"

namespace zelkoria::responses {

// Runs the object's response: the message first (modal), then, on a way out, release and end.
// The lines have none.
void RespondToClick(scene::ObjectName object);

}  // namespace zelkoria::responses
