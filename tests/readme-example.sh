#!/usr/bin/env bash
# Runs the README's example of the main job as a user would, from the top of the work tree, with
# this build folder's viewer and Mac module in place of build/mac's:
#   tests/readme-example.sh SOURCE_DIR BUILD_DIR
# It must exit with 0, show the trim box that the example script typed on every page, and write
# its PDF and both pictures into one fresh temporary folder, nothing into the work tree.
set -euo pipefail
source_dir=$1
build_dir=$2

example=$(awk '/^## The main job/ { main = 1 } main && /^```sh$/ { code = 1; next }
               code && /^```$/ { exit } code' "$source_dir/README.md")
[[ -n "$example" ]] || { echo "the README has no example of the main job"; exit 1; }
[[ "$example" == *'$here/build/mac/'* ]] || { echo "the example does not run build/mac"; exit 1; }
example=${example//'$here/build/mac/'/"$build_dir/"}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
before=$(ls -A "$source_dir")
output=$(cd "$source_dir" && TMPDIR="$scratch" bash -euo pipefail -c "$example" 2>&1) || {
  echo "$output"; echo "the example failed"; exit 1; }

for page in 1 2 3 4; do
  grep -Eq "^Page +$page TrimBox: +36\.00 +36\.00 +576\.00 +756\.00$" <<<"$output" || {
    echo "$output"; echo "page $page lacks the typed trim box"; exit 1; }
done
written=("$scratch"/*/)
[[ ${#written[@]} -eq 1 ]] || { echo "the example wrote ${#written[@]} folders"; exit 1; }
for file in boxes-edited.pdf boxes-before.png boxes-after.png; do
  [[ -s "${written[0]}$file" ]] || { echo "the example wrote no $file"; exit 1; }
done
[[ "$(ls -A "$source_dir")" == "$before" ]] || { echo "the example wrote into the work tree"; exit 1; }
echo "the README's example ran"
