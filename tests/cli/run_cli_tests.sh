#!/usr/bin/env bash
# End-to-end checks of orx-cli on a private copy of the installation.
# usage: run_cli_tests.sh ORX_CLI FIXTURE_DIR
set -u
CLI=$1
FIXTURES=$2
. "$(dirname "$0")/private_home.sh"

pass=0
fail=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else echo "FAIL: $name"; fail=$((fail + 1)); fi
}

# A new project validates, and its info shows the documented defaults.
"$CLI" new "$WORK/new.oep"
check "new writes a file" test -s "$WORK/new.oep"
check "validate prints ok" test "$("$CLI" validate "$WORK/new.oep")" = "ok"
"$CLI" info "$WORK/new.oep" > "$WORK/info.json"
check "info is JSON" python3 -c "import json,sys; json.load(open(sys.argv[1]))" "$WORK/info.json"
check "info content" python3 - "$WORK/info.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
assert j["areas"]["global"]["used"] == 352, j["areas"]
assert j["areas"]["string"]["used"] == 10
assert j["areas"]["screen"]["used"] == 10 + 8 + 696
assert j["settings"]["backlight_wait"] == 20
assert j["settings"]["channels"][0]["plc_type"] == 1
assert j["settings"]["channels"][0]["baud_rate"] == 5
assert j["settings"]["latch"] == {"enabled": False, "start": 0, "end": 0}
assert j["screens"] == [{"number": 0, "name": "Screen0", "next": 1, "previous": 0, "background": -1,
                         "use_background": 0, "tag_count": 0, "tags": []}], j["screens"]
assert j["messages"] == [] and j["images"] == [] and j["alarms"] == []
PY

# resave gives back the same bytes.
"$CLI" resave "$WORK/new.oep" "$WORK/again.oep"
check "resave is identical" cmp -s "$WORK/new.oep" "$WORK/again.oep"

# Every fixture project opens and resaves to identical bytes.
for f in "$FIXTURES"/projects/*.oep; do
  [ -e "$f" ] || continue
  check "validate $(basename "$f")" test "$("$CLI" validate "$f")" = "ok"
  "$CLI" resave "$f" "$WORK/r.oep"
  check "resave $(basename "$f")" cmp -s "$f" "$WORK/r.oep"
done

# render draws a screen into a PNG of 384 x 128 times the scale.
"$CLI" render "$WORK/new.oep" --screen 0 -o "$WORK/s0.png" --scale 2
check "render writes a PNG" python3 - "$WORK/s0.png" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
assert b[:8] == b"\x89PNG\r\n\x1a\n", b[:8]
w, h = struct.unpack(">II", b[16:24])
assert (w, h) == (768, 256), (w, h)
PY
"$CLI" render "$WORK/new.oep" --screen 5 -o "$WORK/s5.png" >/dev/null 2>&1; rc=$?
check "render of a missing screen fails" test $rc -eq 1
"$CLI" render "$WORK/new.oep" --screen 0 -o "$WORK/s0.png" --scale 99 >/dev/null 2>&1; rc=$?
check "render refuses a silly scale" test $rc -eq 2
"$CLI" render "$WORK/new.oep" -o "$WORK/s0.png" >/dev/null 2>&1; rc=$?
check "render needs a screen" test $rc -eq 2

# Damaged files are refused with the editor's message and exit status 1.
cp "$WORK/new.oep" "$WORK/extra.oep"; printf 'x' >> "$WORK/extra.oep"
err=$("$CLI" validate "$WORK/extra.oep" 2>&1 >/dev/null); rc=$?
check "extra byte refused" test $rc -eq 1
check "62047 text" test "$err" = "$(printf 'Cannot read this file.\nPlease check if the file is compatible with this program.')"
python3 - "$WORK/new.oep" "$WORK/newer.oep" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read()); b[4] = 1; b[5] = 1
open(sys.argv[2], "wb").write(b)
PY
err=$("$CLI" validate "$WORK/newer.oep" 2>&1 >/dev/null); rc=$?
check "newer version refused" test $rc -eq 1
check "62048 text" test "$err" = "$(printf 'Cannot read this file.\nThis file can be read on program over version[1.1]. Please check.')"
head -c 50 "$WORK/new.oep" > "$WORK/short.oep"
err=$("$CLI" validate "$WORK/short.oep" 2>&1 >/dev/null); rc=$?
check "short file refused" test $rc -eq 1
check "short file reason" test -n "$err"
"$CLI" info "$FIXTURES/missing.oep" >/dev/null 2>&1; rc=$?
check "missing file refused" test $rc -eq 1
"$CLI" bogus >/dev/null 2>&1; rc=$?
check "unknown command" test $rc -eq 2

# A tag placed on the sample project and given its address, format and text
# through the pane keeps them when saved, and info shows them after reopening.
cat > "$WORK/pane.txt" <<'SCRIPT'
tool digit
down 300 60
up 300 60
set address.text 123
set address.size 3
set address.format 2
set total_digits 6
set write_enable true
set address.max 4096
tool text
down 300 20
up 300 20
set text Pump # 2 running
set outline true
SCRIPT
"$CLI" script "$BIN/samples/Sample.OEP" "$WORK/pane.txt" -o "$WORK/pane.oep" > "$WORK/pane.out" 2>&1; rc=$?
check "pane script runs" test $rc -eq 0
"$CLI" info "$WORK/pane.oep" > "$WORK/pane.json"
check "pane edits are saved" python3 - "$WORK/pane.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
tags = [t for s in j["screens"] for t in s["tags"]]
digits = [t for t in tags if t["kind"] == 0 and t["x"] == 150 and t["y"] == 30]
assert len(digits) == 1, digits
d = digits[0]
assert d["address"]["text"] == "123" and d["address"]["size"] == 3 and d["address"]["format"] == 2, d
assert d["address"]["min"] == 0 and d["address"]["max"] == 4096, d
assert d["total_digits"] == 6 and d["write_enable"] is True and d["sample"] == "FFFFFF", d
texts = [t for t in tags if t["kind"] == 2 and t["text"] == "Pump # 2 running"]
assert len(texts) == 1 and texts[0]["outline"] is True and texts[0]["x"] == 150, texts
PY

# Crashes the fuzzer once found must stay fixed.
for f in "$FIXTURES"/fuzz-regressions/*; do
  [ -e "$f" ] || continue
  "$CLI" validate "$f" >/dev/null 2>&1; rc=$?
  check "fuzz regression $(basename "$f")" test $rc -le 1
done

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
