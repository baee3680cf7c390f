#!/usr/bin/env bash
# Installs what is needed, builds the Mac flavour and runs the main job: the stand-in viewer loads
# the plug-in module, runs its start-up steps and notifications, and unloads it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh mac viewer GeometryMac
build/mac/platform/host/viewer build/mac/acrobatplugins/GeometryMac.so
