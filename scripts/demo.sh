#!/usr/bin/env bash
# Installs what is needed, builds the Mac flavour and runs the main job.
# Until the stand-in viewer can load the plug-in, the main job is a demonstration of the foundation.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh mac glib_demo
build/mac/commonlib/glib_demo
