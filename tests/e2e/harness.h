// What every end-to-end test includes: GoogleTest, the sitting and the harness's helpers, and
// TrappedGame, the start most tests share. It may come after any X header: Xlib's None and Bool
// macros, which break GoogleTest's own None and Bool(), are put aside while GoogleTest is read.
#pragma once

#pragma push_macro("None")
#pragma push_macro("Bool")
#undef None
#undef Bool
#include <gtest/gtest.h>
#pragma pop_macro("Bool")
#pragma pop_macro("None")

#include <optional>

#include "options.h"
#include "polling.h"
#include "session.h"
#include "spots.h"

namespace e2e {

// Which program a suite is for.
enum class Program { Either, Linux, Windows };

// A test that begins where the player does once the game has loaded: Form1 on screen and the
// pointer held in its client area. A suite changes how the game is played with Played(); one
// for a single program skips a run of the other before any game starts.
class TrappedGame : public ::testing::Test {
 protected:
  explicit TrappedGame(Program only = Program::Either) : only_(only) {}
  virtual Surroundings Played() const { return {}; }

  void SetUp() override {
    if (only_ != Program::Either && (only_ == Program::Windows) != GetOptions().wine) {
      GTEST_SKIP() << "the suite is for the " << (GetOptions().wine ? "Linux" : "Windows")
                   << " program";
    }
    game_.emplace(Played());
    game_->Start();
    game_->WaitUntilImprisoned();
  }
  void TearDown() override { game_.reset(); }

  Session& game() { return *game_; }

 private:
  Program only_;
  std::optional<Session> game_;
};

}  // namespace e2e
