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
# The editor's message comes first, word for word; the reason follows on a
# line of its own.
MSG62047=$(printf 'Cannot read this file.\nPlease check if the file is compatible with this program.')
check "62047 text" test "$(printf '%s\n' "$err" | head -n 2)" = "$MSG62047"
size=$(stat -c %s "$WORK/new.oep")
check "62047 reason" test "$(printf '%s\n' "$err" | sed -n 3p)" = \
  "orx-cli: $WORK/extra.oep: header length $size differs from the file length $((size + 1))"
python3 - "$WORK/new.oep" "$WORK/newer.oep" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read()); b[4] = 1; b[5] = 1
open(sys.argv[2], "wb").write(b)
PY
err=$("$CLI" validate "$WORK/newer.oep" 2>&1 >/dev/null); rc=$?
check "newer version refused" test $rc -eq 1
check "62048 text" test "$(printf '%s\n' "$err" | head -n 2)" = \
  "$(printf 'Cannot read this file.\nThis file can be read on program over version[1.1]. Please check.')"
check "62048 reason" test "$(printf '%s\n' "$err" | sed -n 3p)" = "orx-cli: $WORK/newer.oep: format version 1.1 is newer"
head -c 50 "$WORK/new.oep" > "$WORK/short.oep"
err=$("$CLI" validate "$WORK/short.oep" 2>&1 >/dev/null); rc=$?
check "short file refused" test $rc -eq 1
# As damaged as any other file: the same message.
check "short file: 62047 text" test "$(printf '%s\n' "$err" | head -n 2)" = "$MSG62047"
check "short file reason" test "$(printf '%s\n' "$err" | sed -n 3p)" = \
  "orx-cli: $WORK/short.oep: file is shorter than the project header"
"$CLI" info "$FIXTURES/missing.oep" >/dev/null 2>&1; rc=$?
check "missing file refused" test $rc -eq 1

# A file that cannot be read at all is named, then why; it is not called
# incompatible. A FIFO is refused before it is opened (timeout turns a hang
# into status 124).
mkfifo "$WORK/pipe.oep"
mkdir "$WORK/folder.oep"
for case in "missing.oep|the file does not exist" "folder.oep|it is a folder" \
            "pipe.oep|it is a FIFO, not a regular file"; do
  name=${case%%|*} reason=${case#*|}
  for cmd in validate info; do
    err=$(timeout 10 "$CLI" $cmd "$WORK/$name" 2>&1 >/dev/null); rc=$?
    check "$cmd $name: exit 1 (got $rc)" test $rc -eq 1
    check "$cmd $name: message first" test "$(printf '%s\n' "$err" | head -n 1)" = "cannot open the file[$WORK/$name]"
    check "$cmd $name: reason" test "$(printf '%s\n' "$err" | sed -n 2p)" = "orx-cli: $WORK/$name: cannot open: $reason"
  done
done
err=$(timeout 10 "$CLI" render "$WORK/pipe.oep" --screen 0 -o "$WORK/p.png" 2>&1); rc=$?
check "render of a FIFO project: exit 1 (got $rc)" test $rc -eq 1
check "render of a FIFO project: reason" grep -qF "it is a FIFO" <<<"$err"
err=$(timeout 10 "$CLI" script "$WORK/new.oep" "$WORK/pipe.oep" 2>&1); rc=$?
check "script from a FIFO: exit 1 (got $rc)" test $rc -eq 1
check "script from a FIFO: reason" grep -qF "$WORK/pipe.oep: it is a FIFO, not a regular file" <<<"$err"
if [ "$(id -u)" -ne 0 ]; then  # root reads anything
  cp "$WORK/new.oep" "$WORK/locked.oep"; chmod 000 "$WORK/locked.oep"
  err=$("$CLI" validate "$WORK/locked.oep" 2>&1 >/dev/null); rc=$?
  check "unreadable file refused" test $rc -eq 1
  check "unreadable file reason" grep -qF "cannot open: permission denied" <<<"$err"
fi

# Numbers are taken whole: a prefix that happens to be a number is an error.
for args in "--screen abc" "--screen 1x" "--screen -1" "--screen 0x0" "--screen 65536" "--scale 2x" \
            "--scale 0" "--scale +2" "--screen 0 --scale 2.5"; do
  [ "${args#--screen}" = "$args" ] && args="--screen 0 $args"
  "$CLI" render "$WORK/new.oep" $args -o "$WORK/n.png" >/dev/null 2>&1; rc=$?
  check "render $args is bad usage (got $rc)" test $rc -eq 2
done
check "no picture from bad numbers" test ! -e "$WORK/n.png"
for args in "--port 2x" "--port ''" "--timeout 10ms" "--timeout -5" "--port 3 --timeout 1e3"; do
  eval "\"\$CLI\" clock get $args" >/dev/null 2>&1; rc=$?
  check "clock get $args is bad usage (got $rc)" test $rc -eq 2
done

# Outputs: never onto a FIFO, device or folder; a symbolic link is followed
# and kept; a failed write (here a file size limit, as a full disk) leaves
# the old file as it was and fails the command.
before=$(ls -A "$WORK")
for target in pipe.oep folder.oep; do
  err=$(timeout 10 "$CLI" resave "$WORK/new.oep" "$WORK/$target" 2>&1); rc=$?
  check "resave onto $target refused (got $rc)" test $rc -eq 1
  check "resave onto $target says why" grep -qF "cannot write $WORK/$target: it is a" <<<"$err"
  err=$(timeout 10 "$CLI" render "$WORK/new.oep" --screen 0 -o "$WORK/$target" 2>&1); rc=$?
  check "render onto $target refused (got $rc)" test $rc -eq 1
done
check "the FIFO is still a FIFO" test -p "$WORK/pipe.oep"
check "the folder is still a folder" test -d "$WORK/folder.oep"
# A device node of our own, so even a regression cannot touch the system's
# /dev/null (making one needs root).
if mknod "$WORK/null" c 1 3 2>/dev/null; then
  before=$(ls -A "$WORK")
  "$CLI" resave "$WORK/new.oep" "$WORK/null" >/dev/null 2>&1; rc=$?
  check "resave onto a device refused" test $rc -eq 1
  check "the device is still a device" test -c "$WORK/null"
  "$CLI" new "$WORK/null" >/dev/null 2>&1; rc=$?
  check "new onto a device refused" test $rc -eq 1
  check "the device is still a device after new" test -c "$WORK/null"
fi
check "no temporary file left behind" test "$(ls -A "$WORK")" = "$before"
mkdir "$WORK/real"
cp "$WORK/new.oep" "$WORK/real/project.oep"
ln -s real/project.oep "$WORK/link.oep"
"$CLI" resave "$FIXTURES/projects/full.oep" "$WORK/link.oep"; rc=$?
check "resave through a link" test $rc -eq 0
check "the link stays a link" test -L "$WORK/link.oep"
check "the link's target was replaced" cmp -s "$FIXTURES/projects/full.oep" "$WORK/real/project.oep"

"$CLI" render "$BIN/samples/Sample.OEP" --screen 0 --scale 8 -o "$WORK/old.png"
cp "$WORK/old.png" "$WORK/old.copy"
size=$(stat -c %s "$WORK/old.png")
check "the sample's picture is larger than the limit below ($size bytes)" test "$size" -gt 8192
before=$(ls -A "$WORK")
# SIGXFSZ ignored (ignored signals stay ignored across exec), so a write
# past the limit fails with EFBIG as one onto a full disk fails with ENOSPC.
err=$(trap '' XFSZ; ulimit -f 8; "$CLI" render "$BIN/samples/Sample.OEP" --screen 0 --scale 8 -o "$WORK/old.png" 2>&1); rc=$?
check "render onto a full disk fails (got $rc)" test $rc -eq 1
check "render onto a full disk says so" grep -qF "cannot write $WORK/old.png: File too large" <<<"$err"
check "the old picture is untouched" cmp -s "$WORK/old.png" "$WORK/old.copy"
cp "$FIXTURES/projects/full.oep" "$WORK/big.oep"
err=$(trap '' XFSZ; ulimit -f 0; "$CLI" resave "$WORK/new.oep" "$WORK/big.oep" 2>&1); rc=$?
check "resave onto a full disk fails (got $rc)" test $rc -eq 1
check "the old project is untouched" cmp -s "$WORK/big.oep" "$FIXTURES/projects/full.oep"
check "no temporary file after a full disk" test "$(ls -A "$WORK" | grep -vx big.oep)" = "$before"

# What the program goes on without is told on standard error, once each,
# with the path and the reason; the command still does its work.
BROKEN="$WORK/broken"
cp -r "$ORX_HOME" "$BROKEN"
rm "$BROKEN/images/Reserved/LAMP0.BMP"
echo "not a library" > "$BROKEN/Protocols/nx_series.so"
rm "$BROKEN/fonts/orx_small.hex"; mkfifo "$BROKEN/fonts/orx_small.hex"
out=$(ORX_HOME="$BROKEN" timeout 20 "$CLI" validate "$WORK/new.oep" 2> "$WORK/problems"); rc=$?
check "validate goes on without them (got $rc)" test $rc -eq 0 -a "$out" = "ok"
check "missing picture told" grep -qxF "orx-cli: going on without $BROKEN/images/Reserved/LAMP0.BMP: cannot open the file: the file does not exist" "$WORK/problems"
check "font told" grep -qxF "orx-cli: going on without $BROKEN/fonts/orx_small.hex: it is a FIFO, not a regular file" "$WORK/problems"
check "driver told" grep -qF "orx-cli: going on without $BROKEN/Protocols/nx_series.so: " "$WORK/problems"
check "each told once" test "$(wc -l < "$WORK/problems")" -eq 3
ORX_HOME="$BROKEN" timeout 20 "$CLI" new "$WORK/n2.oep" 2> "$WORK/problems"; rc=$?
check "new goes on without them" test $rc -eq 0
check "new tells the driver once" test "$(grep -c "nx_series.so" "$WORK/problems")" -eq 1
"$CLI" validate "$WORK/new.oep" 2> "$WORK/problems" >/dev/null
check "a complete installation tells nothing" test ! -s "$WORK/problems"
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

# Texts leave as UTF-8 whatever bytes a file holds: an address that is no
# text of the panel's code page is shown with replacement characters, and
# info does not abort on it.
python3 - "$FIXTURES" "$WORK/bytes.oep" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import oep
address = oep.tag_address(text=b"\xff\xfe\x80")
screen = oep.Screen(0, b"Main", 0, 1, tags=[oep.digit_tag(1, 2, address)])
alarm = oep.alarm_record(oep.bit_address(b"\xff"), 0, 0, 0, b"\xfe\xff")
areas = (oep.global_area(oep.settings_record(), alarms=[alarm]), oep.string_area([(1, b"\xff\xff")]),
         oep.image_area([], []), oep.screen_area([screen]))
open(sys.argv[2], "wb").write(oep.build_file(*areas))
PY
check "odd bytes validate" test "$("$CLI" validate "$WORK/bytes.oep" 2>/dev/null)" = "ok"
"$CLI" info "$WORK/bytes.oep" > "$WORK/bytes.json" 2>/dev/null; rc=$?
check "info of odd bytes succeeds" test $rc -eq 0
check "info of odd bytes is UTF-8 JSON" python3 - "$WORK/bytes.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1], encoding="utf-8"))
tag = j["screens"][0]["tags"][0]
assert "\ufffd" in tag["address"]["text"], tag["address"]
assert "\ufffd" in j["alarms"][0]["trigger"]["text"], j["alarms"][0]
PY

# Projects as text: export and import give back what resave writes; a broken
# text names the path of each error, exits 1 and leaves the output alone.
for f in "$FIXTURES"/projects/*.oep "$BIN"/samples/Sample.OEP; do
  [ -e "$f" ] || continue
  name=$(basename "$f")
  "$CLI" resave "$f" "$WORK/text-resaved.oep" 2>/dev/null
  "$CLI" export "$f" -o "$WORK/text.json" 2>/dev/null
  check "export $name is JSON" python3 -c "import json,sys; assert json.load(open(sys.argv[1]))['format'] == 'orx-project-text'" "$WORK/text.json"
  "$CLI" import "$WORK/text.json" -o "$WORK/text-imported.oep" 2>/dev/null
  check "import of the export of $name is what resave writes" cmp -s "$WORK/text-resaved.oep" "$WORK/text-imported.oep"
done
"$CLI" export "$WORK/new.oep" -o "$WORK/text.json" 2>/dev/null
printf 'untouched' > "$WORK/text-out.oep"
check "broken texts" python3 - "$CLI" "$WORK/text.json" "$WORK/text-out.oep" <<'PY'
import json, subprocess, sys
cli, good, out = sys.argv[1:4]
base = json.load(open(good))
def tag(j):
    j["screens"][0]["tags"] = [{"kind": "digit", "x": 1, "y": 1, "font": 0, "outline": 0, "reverse": 0,
        "fill_zero": 0, "write_enable": 0, "use_password": 0, "total_digits": 4, "fraction": 0, "input_order": 0,
        "address": {"channel": 0, "station": 0, "text": "100", "driver_value": 0, "data_size": 2, "format": 1,
                    "signed": 0, "reserved": "0000", "min": 0, "max": 65535}}]
    return j["screens"][0]["tags"][0]
cases = [
    (lambda j: j.update(colour=1), "colour: unknown key"),
    (lambda j: j["settings"].update(language="0"), "settings.language: expects a whole number"),
    (lambda j: j["settings"]["channel_2"].update(timeout=65536), "settings.channel_2.timeout: out of range"),
    (lambda j: tag(j)["address"].update(text="12345"), "screens[0].tags[0].address.text: the address is refused"),
    (lambda j: j["screens"][0].update(name="\U0001F600"), "screens[0].name: the panel's code page"),
    (lambda j: j.update(messages=[{"id": 1, "text": "x" * 100}]), "messages[0].text: too long"),
]
for edit, expected in cases:
    j = json.loads(json.dumps(base))
    edit(j)
    open(out + ".json", "w").write(json.dumps(j))
    p = subprocess.run([cli, "import", out + ".json", "-o", out], capture_output=True, text=True)
    assert p.returncode == 1, (expected, p.returncode)
    assert expected in p.stderr, (expected, p.stderr)
    assert open(out).read() == "untouched", expected
# The good text still imports.
p = subprocess.run([cli, "import", good, "-o", out], capture_output=True, text=True)
assert p.returncode == 0, p.stderr
PY
# check: the sample is clean (no output, exit 0); a new project only warns
# (its screen is empty and its Next link names screen 1); the fixture with
# planted mistakes has errors (exit 1); a damaged file exits 2.
out=$("$CLI" check "$BIN/samples/Sample.OEP" 2>/dev/null); rc=$?
check "check sample is clean" test $rc -eq 0 -a -z "$out"
out=$("$CLI" check "$WORK/new.oep" 2>/dev/null); rc=$?
check "check new project warns" test $rc -eq 0 -a "$out" = "W0103 screen 0: The screen has no tags and no background image.
W0105 screen 0 Next: The Next link leads to screen 1, which the project does not have."
"$CLI" check "$FIXTURES/projects/full.oep" > "$WORK/check.txt" 2>/dev/null; rc=$?
check "check with errors exits 1" test $rc -eq 1
check "check names code and place" grep -qx 'E0104 screen 998 key Left: Function key Left (Bit) "XB0" on Ch1 is read-only, but the panel writes it.' "$WORK/check.txt"
"$CLI" check "$FIXTURES/projects/full.oep" --json > "$WORK/check.json" 2>/dev/null; rc=$?
check "check --json exits 1 too" test $rc -eq 1
check "check --json matches the text" python3 - "$WORK/check.json" "$WORK/check.txt" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
lines = open(sys.argv[2]).read().splitlines()
assert len(j["problems"]) == len(lines), (len(j["problems"]), len(lines))
for p, line in zip(j["problems"], lines):
    assert line == "%s %s: %s" % (p["code"], p["place"], p["text"]), (p, line)
    assert p["severity"] == ("error" if p["code"][0] == "E" else "warning"), p
assert j["errors"] == sum(p["severity"] == "error" for p in j["problems"]) > 0
key = [p for p in j["problems"] if p["code"] == "E0104"][0]
assert key["where"] == {"kind": "function_key", "screen": 998, "key": 6, "item": "address"}, key
PY
for f in "$FIXTURES"/damaged/*.oep; do
  "$CLI" check "$f" >/dev/null 2>&1; rc=$?
  check "check of damaged $(basename "$f") exits 2" test $rc -eq 2
done
"$CLI" check "$WORK/missing.oep" >/dev/null 2>&1; rc=$?
check "check of a missing file exits 2" test $rc -eq 2

# where: the sample's bit 500 (word 50, bit 0) is used by two lamps and an
# alarm; "0500" is the same address; another bit is not.
out=$("$CLI" where "$BIN/samples/Sample.OEP" --address 0:0:0500 2>/dev/null); rc=$?
check "where finds every user" test $rc -eq 0 -a "$out" = "screen 0 tag 8 (Lamp): read address
screen 1 tag 5 (Lamp): read address
alarm 1 (trigger): trigger address"
out=$("$CLI" where "$BIN/samples/Sample.OEP" --address 0:0:501 2>/dev/null)
check "where tells addresses apart" test "$out" = "screen 1 tag 6 (Lamp): read address
alarm 2 (trigger): trigger address"
"$CLI" where "$BIN/samples/Sample.OEP" --screen 1 --json > "$WORK/where.json" 2>/dev/null
check "where --json" python3 - "$WORK/where.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
assert j["query"] == "screen 1", j
places = [(u["where"]["kind"], u["role"]) for u in j["usages"]]
assert ("screen_link", "Next link") in places and ("function_key", "function key F2 (Screen)") in places, places
PY
for args in "--address 3:0:D1" "--address 1:0" "--screen 1000" "--message x" "" "--screen 1 --image 2"; do
  "$CLI" where "$BIN/samples/Sample.OEP" $args >/dev/null 2>&1; rc=$?
  check "where refuses '$args'" test $rc -eq 2
done

# Crashes the fuzzer once found must stay fixed.
for f in "$FIXTURES"/fuzz-regressions/*; do
  [ -e "$f" ] || continue
  "$CLI" validate "$f" >/dev/null 2>&1; rc=$?
  check "fuzz regression $(basename "$f")" test $rc -le 1
done

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
