// What a click on each object does: a teasing message, a way out, or both.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "scene/scene.h"

namespace zelkoria::responses {

struct ClickResponse {
  scene::ObjectName object;
  std::optional<std::string_view> message;  // UTF-8
  bool wayOut;
};

extern const std::array<ClickResponse, 7> kClickResponses;

// The response bound to an object, or nullptr for the lines, which take no clicks.
const ClickResponse* FindResponse(scene::ObjectName object);

// Runs the response: the message first (modal), then, on a way out, release and end.
void RespondToClick(scene::ObjectName object);

}  // namespace zelkoria::responses
