#!/usr/bin/env bash
# Runs fuzz targets of a fuzz build on copies of their corpora.
#
#   fuzz/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
#
# Every target (all of BUILD_DIR/fuzz-targets.txt when none is named) runs
# for SECONDS on a copy of BUILD_DIR/corpus/TARGET in a temporary folder, so
# the primer corpus stays as the build made it. FUZZ_JOBS targets run at once
# (default: the number of cores). Limits: -max_len from the build's list;
# -rss_limit_mb and -malloc_limit_mb so that a decode that grows out of
# proportion to its input is a finding; -timeout for one input.
# A crash, leak, time-out or out-of-memory leaves the input in
# BUILD_DIR/findings/ and makes the script fail. The last lines give each
# target's executions, its coverage (cov: edges, ft: features) and its peak
# memory.
set -uo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
jobs=${FUZZ_JOBS:-$(nproc)}
list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "no $list: run make fuzz first" >&2; exit 2; }

declare -A maxlen
order=()
while read -r name len; do
  [ -n "$name" ] || continue
  maxlen[$name]=$len
  order+=("$name")
done <"$list"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${order[@]}")

findings="$build/findings"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
mkdir -p "$findings"
# A smaller quarantine than ASan's 256 MB: the targets that start the whole
# application begin near 230 MB, and freed memory held back for use-after-free
# checks would otherwise count towards -rss_limit_mb as if a decode kept it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local name=$1
  local work="$logs/$name.corpus"
  mkdir -p "$work"
  cp -r "$build/corpus/$name/." "$work/" 2>/dev/null
  "$build/bin/fuzz_$name" -max_total_time="$seconds" -max_len="${maxlen[$name]}" \
    -rss_limit_mb=512 -malloc_limit_mb=256 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$work" >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.rc"
  rm -rf "$work"
}

for name in "${targets[@]}"; do
  if [ -z "${maxlen[$name]:-}" ]; then
    echo "no fuzz target $name" >&2
    exit 2
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$name" &
done
wait

status=0
printf '%-18s %10s %8s %8s %8s %8s  %s\n' target execs cov ft corpus rss_mb result
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  rc=$(cat "$logs/$name.rc" 2>/dev/null || echo 1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  if [ "$rc" = 0 ]; then
    result=ok
  else
    result="FAILED (exit $rc)"
    status=1
  fi
  printf '%-18s %10s %8s %8s %8s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${rss:-?}" "$result"
done
for name in "${targets[@]}"; do
  if [ "$(cat "$logs/$name.rc" 2>/dev/null || echo 1)" != 0 ]; then
    echo
    echo "==== fuzz_$name ===="
    grep -v -E '^#[0-9]+' "$logs/$name.log" | tail -60
  fi
done
[ $status -eq 0 ] || echo "fuzzing found a fault; the inputs are in $findings/" >&2
exit $status
