#!/usr/bin/env bash
# Builds the fuzz targets (all of them, or those named) as fuzz/run.sh does,
# into build-fuzz/, without running them.
#   fuzz/build.sh [target ...]
set -euo pipefail
TORVE_FUZZ_BUILD_ONLY=1 exec "$(dirname "$0")/run.sh" 0 "$@"
