// The scene's objects by the names the layout gives them (Command1, Label3, Line16), for the
// tests' messages; GoogleTest prints an ObjectName so too.
#pragma once

#include <ostream>
#include <string>

#include "scene/scene.h"

namespace zelkoria::scene {

inline std::string NameOf(ObjectName id) {
  const int n = static_cast<int>(id);
  if (id == ObjectName::Command1) return "Command1";
  if (id == ObjectName::Picture1) return "Picture1";
  if (id <= ObjectName::Label5) return "Label" + std::to_string(n - int(ObjectName::Label1) + 1);
  return "Line" + std::to_string(n - int(ObjectName::Line1) + 1);
}

inline void PrintTo(ObjectName id, std::ostream* out) { *out << NameOf(id); }

}  // namespace zelkoria::scene
