// The run's scratch space and, with --wine, the private Wine prefix every test of the run shares.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "process.h"

namespace e2e {

// The harness is written in the desktop library's words (Child, XProbe, Point...), unqualified.
using namespace desktop;

// Registered once in main: makes the run's temp dir and, for Wine, prepares the prefix; at the
// end ends the prefix's wineserver and removes everything unless a test failed.
class RunEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

// Empty when the run is ready; otherwise why not (each test reports it).
const std::string& RunSetupError();
// Under Wine: the first line of `wine --version` ("wine-10.0 (Debian 10.0~repack-6)"), which the
// run prints after the build it plays; else empty.
const std::string& WineVersion();
// A fresh directory for the current test's logs and screenshots.
std::string MakeTestDir();
// What the game and the close command run with: the private display, and Wine's variables.
EnvChanges GameEnvironment(const std::string& displayName);
// Under Wine: ends everything running in the run's prefix (wineserver -k), bounded.
void EndWineProcesses(const std::string& logPath);
// Under Wine: a helper program of tests/e2e/windows/ built with the Zelkoria.exe the run plays
// (`<its build>/tests/e2e/windows/<name>`, of the same bitness).
std::string WineTool(const std::string& name);

}  // namespace e2e
