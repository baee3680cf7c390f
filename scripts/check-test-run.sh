#!/usr/bin/env bash
# Checks that the test run reports what the tests did: builds the programs of tests/testrun, whose
# outcomes are known, registered as every test program is, and runs them through ctest. Each ctest
# test must end as the first word of its name says (a suite's name, or a single test's name after
# the dot): Failed, Skipped or Passed; ctest must fail the run that holds a failure and pass the
# run that holds none.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=build/testrun-check
cmake -S tests/testrun -B "$folder" -G Ninja >/dev/null
cmake --build "$folder" >/dev/null

problems=0
problem() {
  echo "check-test-run: $*" >&2
  problems=$((problems + 1))
}

# run_ctest NAME ARGS...: runs ctest, keeps its output in $folder/NAME.log, gives back its status.
run_ctest() {
  local log="$folder/$1.log"
  shift
  local status=0
  ctest --test-dir "$folder" --no-tests=error "$@" >"$log" 2>&1 || status=$?
  return "$status"
}

if run_ctest all; then
  problem "ctest passed a run that holds failing tests"
fi
checked=0
while read -r name outcome; do
  part=${name#*.}
  expected=$(grep -oE '^(Failed|Skipped|Passed)' <<<"$part" || true)
  # ctest marks every outcome but a pass with three stars.
  outcome=${outcome#\*\*\*}
  if [[ "$outcome" != "$expected" ]]; then
    problem "$name ended $outcome, expected ${expected:-a name that says}"
  fi
  checked=$((checked + 1))
done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.* *([*A-Za-z]+) .*/\1 \2/p' \
           "$folder/all.log")
if ((checked == 0)); then
  problem "no test outcome found in $folder/all.log"
fi

if ! run_ctest without-failures -R '^(Skipped|Passed)|\.(Skipped|Passed)'; then
  problem "ctest failed a run without failing tests (see $folder/without-failures.log)"
fi

if ((problems > 0)); then
  cat "$folder/all.log" >&2
  exit 1
fi
echo "check-test-run: failing suites fail the run, all-skipped ones are skipped"
