/*
 * Runs a dbus-send call and cuts its reply out of a shared log, using the log's size before the
 * run. BooleanIn takes that result as it is, so a failed call passes through as nullopt.
 */
#include "bus_reply.h"

#include <sys/wait.h>

#include <chrono>

namespace desktop {

std::optional<std::string> AskOverBus(const std::vector<std::string>& argv, const EnvChanges& env,
                                      const std::string& logPath) {
  const auto before = ReadFile(logPath).size();
  const auto status = RunToEnd(argv, env, logPath, std::chrono::seconds(10));
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return ReadFile(logPath).substr(before);
}

std::optional<bool> BooleanIn(const std::optional<std::string>& reply) {
  if (!reply) return std::nullopt;
  // "true" is looked for first and wins if both appear.
  if (reply->find("boolean true") != std::string::npos) return true;
  if (reply->find("boolean false") != std::string::npos) return false;
  return std::nullopt;
}

}  // namespace desktop
