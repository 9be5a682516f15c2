/*
 * Drives a child input program by writing newline-ended commands into a pipe that becomes its
 * input, and learns that each one was carried out from "ok" lines in the child's log. The
 * constructor starts the child and waits for "ready" as the log's first word; until then, Send
 * refuses everything. The log is reread from the start on each check, so sent_ counts every
 * command over the object's life, and a Send waits until the total of "ok" lines reaches that
 * count. Move, Push, Click and Key only build command lists for Send.
 */
#include "player_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "polling.h"

namespace wayland_e2e {

using namespace std::chrono_literals;

namespace {
// Gives -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

PlayerInput::PlayerInput(const std::string& program, const std::string& which,
                         const desktop::EnvChanges& env, const std::string& logPath)
    : logPath_(logPath) {
  int fds[2];
  // Without a pipe no child is started and ready_ stays false, so every later Send fails.
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  child_ = desktop::Child::Spawn({program, which}, env, logPath, fds[0]);
  // The parent keeps only the write end; closing it in the destructor leaves the child at the end
  // of its input.
  close(fds[0]);
  pipe_ = fds[1];
  // Stops early if the child exits, but counts as ready only if "ready" came and the child still
  // runs.
  ready_ = desktop::PollUntil(15s,
                              [&] {
                                std::ifstream in(logPath_);
                                std::string word;
                                return (in >> word && word == "ready") || !child_.Running();
                              }) &&
           child_.Running();
}

PlayerInput::~PlayerInput() {
  if (pipe_ >= 0) close(pipe_);  // the driver ends at the end of its input
  child_.Stop();
}

// Counts every "ok" line since the start of the log. Any line beginning with "error" gives -1,
// which ends Send's wait.
int PlayerInput::Answers() {
  std::ifstream in(logPath_);
  int answers = 0;
  for (std::string line; std::getline(in, line);) {
    if (line == "ok") ++answers;
    if (line.rfind("error", 0) == 0) return -1;
  }
  return answers;
}

bool PlayerInput::Send(const std::vector<std::string>& commands) {
  if (!ready_) return false;
  std::string text;
  for (const std::string& command : commands) text += command + "\n";
  // A short write fails the call without adding to sent_.
  if (write(pipe_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
  sent_ += static_cast<int>(commands.size());
  int answers = 0;
  desktop::PollUntil(
      10s,
      [&] {
        answers = Answers();
        return answers < 0 || answers >= sent_;
      },
      2ms);
  return answers >= sent_;
}

bool PlayerInput::Move(int dx, int dy) {
  return Send({"move " + std::to_string(dx) + " " + std::to_string(dy)});
}

// Push(-1, -1) sends 110 "move -10 -10", which is 1100 pixels each way, more than a 1024-wide
// screen, then 12 "move -1 -1".
bool PlayerInput::Push(int dx, int dy) {
  std::vector<std::string> steps;
  const std::string stride =
      "move " + std::to_string(10 * Sign(dx)) + " " + std::to_string(10 * Sign(dy));
  const std::string pixel = "move " + std::to_string(Sign(dx)) + " " + std::to_string(Sign(dy));
  for (int i = 0; i < 110; ++i) steps.push_back(stride);
  for (int i = 0; i < 12; ++i) steps.push_back(pixel);
  return Send(steps);
}

// Press and release of the same button go in one Send, so the call returns only after both are
// taken.
bool PlayerInput::Click() {
  return Send({"button " + std::to_string(kLeftButton) + " 1",
               "button " + std::to_string(kLeftButton) + " 0"});
}

bool PlayerInput::Key(int code) {
  return Send({"key " + std::to_string(code) + " 1", "key " + std::to_string(code) + " 0"});
}

}  // namespace wayland_e2e
