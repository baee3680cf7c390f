#!/usr/bin/env bash
# Installs what is needed, builds the Mac flavour and runs the main job: the stand-in viewer loads
# the plug-in module, opens the sample PDF, plays the example script (trim box typed in inches and
# applied to all pages, the crop box of page 1 dragged) and saves the result, which an independent
# reader then shows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh mac viewer GeometryMac geometry_resources
output="${TMPDIR:-/tmp}/boxes-edited.pdf"
build/mac/platform/host/viewer/viewer --open samples/boxes.pdf --script samples/edit-boxes.script \
    --save "$output" build/mac/acrobatplugins/GeometryMac.so
echo "Saved $output; pdfinfo reads its boxes:"
pdfinfo -box -f 1 -l 4 "$output"
