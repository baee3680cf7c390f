#!/usr/bin/env bash
# Checks that the test run reports what the tests did: builds the programs of tests/testrun, whose
# outcomes are known, registered as every test program is, and runs them through ctest. Every
# ctest test of the table below must run exactly once and end as the table says, and no other test
# may run; ctest must fail the run that holds a failure and pass the run that holds none. A run of
# a test program in which no test ran must fail, unless it only listed the tests or gave help.
set -euo pipefail
cd "$(dirname "$0")/.."

# The ctest tests of tests/testrun and how each must end.
declare -A expected=(
  # known_outcomes: one ctest test for each suite, skipped only when every test was skipped
  # or disabled.
  [FailedOneTest]=Failed
  [FailedEveryTest]=Failed
  [FailedOneOfMixed]=Failed
  [SkippedEveryTest]=Skipped
  [PassedWithSkipped]=Passed
  [SkippedEveryTestDisabled]=Skipped
  [FailedInSetUpTestSuite]=Failed
  [FailedByAnExitBeforeAFailure]=Failed
  [PassedWithChildrenThatExit]=Passed
  # known_outcomes_each (EACH_TEST): one ctest test for each test.
  [FailedOneTest.Failed]=Failed
  [FailedEveryTest.Failed]=Failed
  [FailedEveryTest.FailedBeforeItsSkip]=Failed
  [FailedOneOfMixed.Passed]=Passed
  [FailedOneOfMixed.Skipped]=Skipped
  [FailedOneOfMixed.Failed]=Failed
  [SkippedEveryTest.Skipped]=Skipped
  [SkippedEveryTest.SkippedToo]=Skipped
  [PassedWithSkipped.Passed]=Passed
  [PassedWithSkipped.Skipped]=Skipped
  [PassedWithSkipped.DISABLED_Skipped]=Skipped
  [SkippedEveryTestDisabled.DISABLED_Skipped]=Skipped
  [FailedInSetUpTestSuite.FailedBySetUpTestSuite]=Failed
  [FailedInSetUpTestSuite.FailedBySetUpTestSuiteThenSkipped]=Failed
  [FailedByAnExitBeforeAFailure.FailedByExitingWithZero]=Failed
  [FailedByAnExitBeforeAFailure.Failed]=Failed
  [PassedWithChildrenThatExit.PassedWithAForkedChild]=Passed
  [PassedWithChildrenThatExit.PassedWithADeathTest]=Passed
  [PassedWithChildrenThatExit.PassedWithAThreadsafeDeathTest]=Passed
  # empty_program: a program that lists no tests fails.
  [empty_program_LISTS_NO_TESTS]=Failed
)
mapfile -t names < <(printf '%s\n' "${!expected[@]}" | sort)

folder=build/testrun-check
cmake -S tests/testrun -B "$folder" -G Ninja >/dev/null
if ! cmake --build "$folder" >"$folder/build.log" 2>&1; then
  cat "$folder/build.log" >&2
  echo "check-test-run: the programs of tests/testrun do not build" >&2
  exit 1
fi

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
declare -A seen=()
while read -r name outcome; do
  # ctest marks every outcome but a pass with three stars.
  outcome=${outcome#\*\*\*}
  if [[ -z "${expected[$name]+known}" ]]; then
    problem "$name ran, but is not in the table of expected tests"
  elif [[ -n "${seen[$name]+ran}" ]]; then
    problem "$name ran more than once: it is registered more than once"
  elif [[ "$outcome" != "${expected[$name]}" ]]; then
    problem "$name ended $outcome, expected ${expected[$name]}"
  fi
  seen[$name]=ran
done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.* *([*A-Za-z]+) .*/\1 \2/p' \
           "$folder/all.log")
for name in "${names[@]}"; do
  if [[ -z "${seen[$name]+ran}" ]]; then
    problem "$name did not run: it is not registered"
  fi
done

# The run of every test expected not to fail, by exact name.
not_failing=()
for name in "${names[@]}"; do
  [[ "${expected[$name]}" == Failed ]] || not_failing+=("${name//./\\.}")
done
pattern="^($(IFS='|'; echo "${not_failing[*]}"))\$"
if ! run_ctest without-failures -R "$pattern"; then
  problem "ctest failed a run without failing tests (see $folder/without-failures.log)"
fi

# Runs that registration never makes, by their exit status: one whose filter matches no test (no
# test ran, none was skipped) fails; listing the tests and the help run no test and pass.
declare -A direct=(
  ['--gtest_filter=NoSuchSuite.*']=1
  [--gtest_list_tests]=0
  [--help]=0
)
for arguments in "${!direct[@]}"; do
  status=0
  "$folder/known_outcomes" "$arguments" >"$folder/direct.log" 2>&1 || status=$?
  if [[ "$status" != "${direct[$arguments]}" ]]; then
    problem "known_outcomes $arguments exited with $status, expected ${direct[$arguments]}"
  fi
done

if ((problems > 0)); then
  cat "$folder/all.log" >&2
  exit 1
fi
echo "check-test-run: every expected test ran once and ended as expected; failures fail the run"
