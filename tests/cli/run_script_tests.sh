#!/usr/bin/env bash
# Runs every editing script of a folder through `orx-cli script` on a new
# project and compares its standard output with NAME.expected, word for word.
# A script expects exit status 0 unless a line "# status: N" says otherwise,
# and runs on the bundled sample project instead when a line says
# "# project: sample";
# a script that succeeds must also leave a saved project that reads back, and
# when NAME.after exists, a dump of that saved project must match it.
# usage: run_script_tests.sh ORX_CLI SCRIPT_DIR
set -u
CLI=$1
SCRIPTS=$2
. "$(dirname "$0")/private_home.sh"

pass=0
fail=0
failed() {  # failed NAME WHY
  echo "FAIL: $1: $2"
  fail=$((fail + 1))
}

if ! "$CLI" new "$WORK/new.oep"; then
  echo "FAIL: cannot make the starting project"
  exit 1
fi

echo dump > "$WORK/dump.txt"

for script in "$SCRIPTS"/*.txt; do
  [ -e "$script" ] || continue
  name=$(basename "$script" .txt)
  expected="$SCRIPTS/$name.expected"
  want_status=$(sed -n 's/^# status: *\([0-9]*\).*/\1/p' "$script" | head -n 1)
  want_status=${want_status:-0}
  project="$WORK/new.oep"
  if grep -q '^# project: *sample' "$script"; then project="$BIN/samples/Sample.OEP"; fi
  rm -f "$WORK/out.oep"
  "$CLI" script "$project" "$script" -o "$WORK/out.oep" > "$WORK/stdout" 2> "$WORK/stderr"
  status=$?
  if [ ! -e "$expected" ]; then
    failed "$name" "no $name.expected"
  elif [ "$status" -ne "$want_status" ]; then
    failed "$name" "exit status $status, expected $want_status"
    cat "$WORK/stderr"
  elif ! diff -u "$expected" "$WORK/stdout"; then
    failed "$name" "output differs"
  elif [ "$status" -eq 0 ] && [ "$("$CLI" validate "$WORK/out.oep" 2>&1)" != "ok" ]; then
    failed "$name" "the saved project does not read back"
  elif [ -e "$SCRIPTS/$name.after" ] &&
       ! "$CLI" script "$WORK/out.oep" "$WORK/dump.txt" > "$WORK/after" 2>&1; then
    failed "$name" "the saved project cannot be dumped"
  elif [ -e "$SCRIPTS/$name.after" ] && ! diff -u "$SCRIPTS/$name.after" "$WORK/after"; then
    failed "$name" "the saved project differs"
  elif [ "$status" -ne 0 ] && [ -e "$WORK/out.oep" ]; then
    failed "$name" "a failed script saved the project"
  else
    pass=$((pass + 1))
  fi
done

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ] && [ "$pass" -gt 0 ]
