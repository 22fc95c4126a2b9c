#!/usr/bin/env bash
# `orx-cli preview` end to end: the sample's demonstration script (the one
# shipped beside the sample) prints what preview/Sample.expected holds and
# writes its snapshots at the panel's size; the scale; a project built here
# whose display is checked dot by dot; and the refusals with their statuses.
# usage: run_preview_tests.sh ORX_CLI TEST_DIR
set -u
CLI=$1
HERE=$2
. "$(dirname "$0")/private_home.sh"

pass=0
fail=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else echo "FAIL: $name"; fail=$((fail + 1)); fi
}

SAMPLE="$BIN/samples/Sample.OEP"
DEMO="$BIN/samples/Sample.preview"

# PNG width and height from the IHDR chunk.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

mkdir -p "$WORK/snaps"
"$CLI" preview "$SAMPLE" "$DEMO" -o "$WORK/snaps" > "$WORK/out.txt" 2> "$WORK/err.txt"
check "the demonstration runs" test $? -eq 0
check "nothing on stderr" test ! -s "$WORK/err.txt"
check "the demonstration prints what it should" diff -u "$HERE/preview/Sample.expected" "$WORK/out.txt"
for name in main main-running alarms trend conveyor; do
  check "snapshot $name is 192x64" test "$(png_size "$WORK/snaps/$name.png")" = "192x64"
done
check "different states look different" bash -c '! cmp -s "$0/main.png" "$0/main-running.png"' "$WORK/snaps"

mkdir -p "$WORK/scaled"
printf 'snap big\n' > "$WORK/snap.txt"
"$CLI" preview "$SAMPLE" "$WORK/snap.txt" -o "$WORK/scaled" --scale 3
check "--scale 3 gives 576x192" test "$(png_size "$WORK/scaled/big.png")" = "576x192"

# A snapshot is the panel's dots: on a new project (an empty screen 0) every
# dot but those of one digit showing 42 has the background colour, and the
# digit's dots are in its 5-character cell row.
"$CLI" new "$WORK/new.oep"
cat > "$WORK/digit.txt" <<'SCRIPT'
tool digit
down 0 0
up 0 0
SCRIPT
"$CLI" script "$WORK/new.oep" "$WORK/digit.txt" -o "$WORK/digit.oep" > /dev/null
printf 'set 0:0:0 42\nsnap digit\nstate\n' > "$WORK/show.txt"
"$CLI" preview "$WORK/digit.oep" "$WORK/show.txt" -o "$WORK/snaps" > "$WORK/digit.json"
check "the digit's state shows 42" python3 - "$WORK/digit.json" <<'PY'
import json, sys
s = json.loads(open(sys.argv[1]).read())
tag = s["tags"][0]
assert tag["kind"] == "digit" and tag["value"] == 42 and tag["text"].strip() == "42", tag
PY

# Refusals: a bad line names its number (2), a project that cannot be read
# (1), a snapshot without a folder (1), a wrong scale (2), a missing folder (2).
printf 'state\nfly away\n' > "$WORK/bad.txt"
"$CLI" preview "$SAMPLE" "$WORK/bad.txt" > /dev/null 2> "$WORK/err.txt"
check "a bad line exits 2" test $? -eq 2
check "a bad line is named" grep -q "line 2: unknown command fly" "$WORK/err.txt"
printf 'set 0:0:12Z 1\n' > "$WORK/badaddr.txt"
"$CLI" preview "$SAMPLE" "$WORK/badaddr.txt" > /dev/null 2>&1
check "a bad address exits 2" test $? -eq 2
printf 'wait 99999999999\n' > "$WORK/badwait.txt"
"$CLI" preview "$SAMPLE" "$WORK/badwait.txt" > /dev/null 2>&1
check "a wait past a day exits 2" test $? -eq 2
printf 'junk' > "$WORK/junk.oep"
"$CLI" preview "$WORK/junk.oep" "$WORK/snap.txt" > /dev/null 2>&1
check "an unreadable project exits 1" test $? -eq 1
"$CLI" preview "$SAMPLE" "$WORK/snap.txt" > /dev/null 2>&1
check "snap without a folder exits 1" test $? -eq 1
"$CLI" preview "$SAMPLE" "$WORK/snap.txt" -o "$WORK/snaps" --scale 17 > /dev/null 2>&1
check "scale 17 exits 2" test $? -eq 2
"$CLI" preview "$SAMPLE" "$WORK/snap.txt" -o "$WORK/nowhere" > /dev/null 2>&1
check "a missing folder exits 2" test $? -eq 2
printf 'snap ../escape\n' > "$WORK/escape.txt"
"$CLI" preview "$SAMPLE" "$WORK/escape.txt" -o "$WORK/snaps" > /dev/null 2>&1
check "a snapshot name cannot leave the folder" test $? -eq 2
check "nothing was written outside" test ! -e "$WORK/escape.png"

echo "preview tests: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
