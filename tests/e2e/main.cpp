// zelkoria_e2e: GoogleTest's main plus --game or --wine, and --close.
#include <gtest/gtest.h>

#include <iostream>

#include "options.h"
#include "process.h"
#include "run_environment.h"

// Lets GoogleTest remove its own flags first, so ParseOptions sees only the rest. A bad or missing
// option prints usage and exits with 2 before signal handling or the run's environment is set up.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string error = e2e::ParseOptions(argc, argv);
  if (!error.empty()) {
    std::cerr << "zelkoria_e2e: " << error << "\n"
              << "usage: zelkoria_e2e [gtest flags] (--game \"<command>\" | --wine EXE32 EXE64)"
                 " [--close \"<command>\"]\n";
    return 2;
  }
  desktop::EndChildrenOnSignals();
  ::testing::AddGlobalTestEnvironment(new e2e::RunEnvironment);
  return RUN_ALL_TESTS();
}
