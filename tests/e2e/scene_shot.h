// A suite whose tests all judge one settled screenshot of Form1 from one game, started once for
// the suite: Suite says how the game is played (Played()) and which parts of the client
// area must be painted before the picture is taken (PaintedParts()).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

template <typename Suite>
class SceneShotSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    try {
      session_ = std::make_unique<Session>(Suite::Played());
      session_->Start();
      shot_ = std::make_unique<Image>(
          session_->SettledScreenshot(session_->Client(), Suite::PaintedParts()));
    } catch (const std::exception& e) {
      startError_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    shot_.reset();
    session_.reset();
  }
  void SetUp() override {
    if (!shot_) GTEST_FAIL() << "no screenshot of Form1: " << startError_;
  }
  const Image& shot() const { return *shot_; }
  Session& game() const { return *session_; }

 private:
  static inline std::unique_ptr<Session> session_;
  static inline std::unique_ptr<Image> shot_;
  static inline std::string startError_;
};

}  // namespace e2e
