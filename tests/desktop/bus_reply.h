// A method call's reply read off dbus-send, as the desktops' tests ask a screen saver or a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "process.h"

namespace desktop {

// Runs `argv` (dbus-send --print-reply ..., as whichever user it names) in `env`, its output
// added to `logPath`; the reply's text, or nullopt when the call failed or took over 10 s.
std::optional<std::string> AskOverBus(const std::vector<std::string>& argv, const EnvChanges& env,
                                      const std::string& logPath);
// The boolean such a reply holds (GetActive's), or nullopt.
std::optional<bool> BooleanIn(const std::optional<std::string>& reply);

}  // namespace desktop
