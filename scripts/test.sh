#!/usr/bin/env bash
# What CI runs, in stages, each timed (the times are printed at the end, also on failure):
#   format     changed C++ files against .clang-format
#   build      warnings as errors, assertions on (build-ci)
#   tests      every test but the package ones, then the package build and install check
#   asan       engine, settings and window tests and the fuzz corpus replay under
#              AddressSanitizer + UndefinedBehaviorSanitizer (build-asan)
#   tsan       engine and settings tests and the fuzz corpus replay under ThreadSanitizer
#              (build-tsan); the window tests are left out: with Qt's own libraries not
#              instrumented, ThreadSanitizer cannot see Qt's thread pool hand its tasks over
#              and reports every painting or QtConcurrent task as a race inside Qt
# Usage: scripts/test.sh [STAGE...]   (default: all of them, in that order)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
jobs=$(nproc)
stages=("$@")
((${#stages[@]})) || stages=(format build tests asan tsan)

timings=()
report() {
  ((${#timings[@]})) || return 0
  echo "== stage times"
  printf '  %s\n' "${timings[@]}"
}
trap report EXIT
run_stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== stage $name"
  timings+=("$name: running (failed)")
  "$@"
  timings[-1]="$name: $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
}

export QT_QPA_PLATFORM=offscreen
# ccache, when there is one, keeps the three builds' rebuilds short.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# The sanitizer builds: only the tests they run, no benchmarks, optimised with debug lines.
sanitized_targets=(engine_tests settings_tests ui_tests fuzz_replay_perffile_loader
  fuzz_replay_positions_text)
sanitized_labels='^(engine_tests|settings_tests|ui_tests|fuzz_replay)$'
tsan_targets=(engine_tests settings_tests fuzz_replay_perffile_loader fuzz_replay_positions_text)
tsan_labels='^(engine_tests|settings_tests|fuzz_replay)$'

stage_format() { scripts/check-format.sh; }

stage_build() {
  cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=Release -DVARSOLO_WERROR=ON -DVARSOLO_ASSERTS=ON \
    "${launcher[@]}"
  cmake --build build-ci -j"$jobs"
}

stage_tests() {
  (cd build-ci && ctest --output-on-failure -j"$jobs" -LE package)
  (cd build-ci && ctest --output-on-failure -L package)
}

sanitized_build() {
  local dir=$1 sanitize=$2
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARSOLO_ASSERTS=ON \
    -DVARSOLO_SANITIZE="$sanitize" -DVARSOLO_BUILD_BENCH=OFF "${launcher[@]}"
  cmake --build "$dir" -j"$jobs" --target "$@"
}

stage_asan() {
  sanitized_build build-asan address,undefined "${sanitized_targets[@]}"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
  export LSAN_OPTIONS=suppressions=$src/scripts/sanitizers/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1
  (cd build-asan && ctest --output-on-failure -j"$jobs" -L "$sanitized_labels")
}

stage_tsan() {
  sanitized_build build-tsan thread "${tsan_targets[@]}"
  export TSAN_OPTIONS="suppressions=$src/scripts/sanitizers/tsan.supp:second_deadlock_stack=1:halt_on_error=1"
  # Some kernels place mappings where ThreadSanitizer's shadow memory must go (more bits of
  # address randomisation than it expects); without randomisation the tests run.
  local norandom=()
  if ! build-tsan/tests/engine_tests --gtest_list_tests >/dev/null 2>&1; then
    echo "ThreadSanitizer cannot start here; running the tests with address randomisation off"
    norandom=(setarch "$(uname -m)" -R)
  fi
  (cd build-tsan && "${norandom[@]}" ctest --output-on-failure -j"$jobs" -L "$tsan_labels")
}

scripts/install-deps.sh
for stage in "${stages[@]}"; do
  declare -F "stage_$stage" >/dev/null || { echo "unknown stage: $stage" >&2; exit 2; }
  run_stage "$stage" "stage_$stage"
done
