#!/usr/bin/env bash
# Installs what is needed, builds the Mac flavour and runs the main job: the stand-in viewer loads
# the plug-in module, opens the sample PDF, plays the example script (trim box typed in inches and
# applied to all pages, the crop box of page 1 dragged, a picture of the page view before and
# after) and saves the result, which an independent reader then shows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh mac viewer GeometryMac geometry_resources
here=$(pwd)
# A fresh folder of this run's own: nothing lands in the work tree or meets another user's run.
folder=$(mktemp -d "${TMPDIR:-/tmp}/geometry-demo.XXXXXX")
echo "The demo writes into $folder"
output="$folder/boxes-edited.pdf"
# The script writes its pictures into the current folder.
(cd "$folder" && "$here/build/mac/platform/host/viewer/viewer" --open "$here/samples/boxes.pdf" \
    --script "$here/samples/edit-boxes.script" --save "$output" \
    "$here/build/mac/acrobatplugins/GeometryMac.so")
echo "Saved $output; pdfinfo reads its boxes:"
pdfinfo -box -f 1 -l 4 "$output"
echo "Pictures of the page view: $folder/boxes-before.png and $folder/boxes-after.png"
