#!/usr/bin/env bash
# Builds both programs (and the tests and benchmarks that come with them): the Windows one
# first, since the Linux tree's tests run it under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset linux >/dev/null
cmake --build --preset linux
