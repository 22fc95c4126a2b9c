#!/usr/bin/env bash
# orx-cli's panel commands against the simulated panel on a pseudo-terminal,
# on a private copy of the installation.
# usage: run_comm_tests.sh ORX_CLI ORX_PANEL_SIM FIXTURE_DIR
set -u
CLI=$1
SIM=$2
FIXTURES=$3
. "$(dirname "$0")/private_home.sh"

pass=0
fail=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then pass=$((pass + 1)); else echo "FAIL: $name"; fail=$((fail + 1)); fi
}

SIM_PID=
DEV=
start_sim() {  # start_sim [SIMULATOR OPTIONS...]
  "$SIM" --log "$WORK/sim.log" "$@" > "$WORK/sim.out" 2> "$WORK/sim.err" &
  SIM_PID=$!
  DEV=
  for _ in $(seq 100); do
    DEV=$(head -n 1 "$WORK/sim.out" 2>/dev/null)
    [ -n "$DEV" ] && break
    sleep 0.05
  done
  [ -n "$DEV" ] || { echo "simulator did not start: $(cat "$WORK/sim.err")"; exit 1; }
}
stop_sim() {
  kill "$SIM_PID" 2>/dev/null
  wait "$SIM_PID" 2>/dev/null
  SIM_PID=
}
trap 'stop_sim; rm -rf "$WORK"' EXIT

# run NAME EXPECTED_STATUS COMMAND...: keeps standard output and error apart.
run() {
  local name=$1 want=$2; shift 2
  "$@" > "$WORK/out" 2> "$WORK/err"
  local got=$?
  check "$name: exit status $got, expected $want" test "$got" -eq "$want"
}
err_has() { grep -qF -- "$1" "$WORK/err"; }
out_is() { test "$(cat "$WORK/out")" = "$1"; }

# A project as this editor saves it, so an upload can give back its bytes.
"$CLI" resave "$FIXTURES/projects/full.oep" "$WORK/full.oep" || { echo "cannot prepare the project"; exit 1; }

# ---- download, then upload: the same project comes back ----
mkdir -p "$WORK/keep"
start_sim --keep "$WORK/keep"
run "download all" 0 "$CLI" download "$WORK/full.oep" --device "$DEV"
check "download shows progress per item" err_has "Screen: 100%"
check "download shows the driver item" err_has "Driver: "
check "download reports success" err_has "Communication success"
check "download sent the constant image" test -s "$WORK/keep/constant.bin"
# The fixture holds addresses its drivers refuse: the check tells them first.
check "download tells the check's errors" err_has "orx-cli: check: E0101"
run "upload all" 0 "$CLI" upload --device "$DEV" -o "$WORK/up.oep"
check "upload gives back the project" cmp -s "$WORK/full.oep" "$WORK/up.oep"

# ---- --strict: a project with errors is not sent ----
rm -f "$WORK/keep"/*.bin
run "download --strict of a project with errors" 1 "$CLI" download "$WORK/full.oep" --device "$DEV" --strict
check "--strict says why" err_has "nothing was sent (--strict)"
check "--strict sent nothing" test -z "$(ls "$WORK/keep")"
run "--strict belongs to download" 2 "$CLI" clock get --device "$DEV" --strict

# ---- a subset of items ----
rm -f "$WORK/keep"/*.bin
run "download screen only" 0 "$CLI" download "$WORK/full.oep" --device "$DEV" --items screen
check "only the screen area was written" test "$(ls "$WORK/keep")" = "screen.bin"
run "upload screen only" 0 "$CLI" upload --device "$DEV" -o "$WORK/screens.oep" --items screen
check "upload of screens keeps the screens" python3 - "$CLI" "$WORK/full.oep" "$WORK/screens.oep" <<'PY'
import json, subprocess, sys
cli, full, part = sys.argv[1:4]
a = json.loads(subprocess.run([cli, "info", full], capture_output=True, check=True).stdout)
b = json.loads(subprocess.run([cli, "info", part], capture_output=True, check=True).stdout)
# Tag sizes and samples come from the images and messages, which were not
# uploaded: compare what the screen area itself holds.
def outline(j):
    return [(s["number"], s["name"], s["tag_count"], [(t["kind"], t["x"], t["y"]) for t in s["tags"]])
            for s in j["screens"]]
assert outline(a) == outline(b), "screens differ"
assert len(a["screens"]) > 1
assert b["messages"] == [] and b["images"] == [], "areas not asked for came along"
PY
run "unknown item is bad usage" 2 "$CLI" download "$WORK/full.oep" --device "$DEV" --items screen,fonts
run "driver without global is bad usage" 2 "$CLI" download "$WORK/full.oep" --device "$DEV" --items screen,driver
run "constant cannot be uploaded" 2 "$CLI" upload --device "$DEV" -o "$WORK/x.oep" --items constant

# ---- password set and clear ----
run "password set" 0 "$CLI" password set Secret9 --device "$DEV"
check "password set message" err_has "Changes to new password"
run "password needed but not given" 1 "$CLI" password clear --device "$DEV"
check "password not input message" err_has "Password is not input"
run "upload needs the password too" 1 "$CLI" upload --device "$DEV" -o "$WORK/locked.oep"
check "no project written without the password" test ! -e "$WORK/locked.oep"
run "wrong password" 1 "$CLI" password clear --device "$DEV" --old Wrong1
check "wrong password message" err_has "Invalid password"
run "password clear" 0 "$CLI" password clear --device "$DEV" --old Secret9
check "password cleared message" err_has "password cleared successfully."
run "hyphen refused before connecting" 2 "$CLI" password set ab-c --device "$DEV"

# ---- clock ----
run "clock set" 0 "$CLI" clock set 2004-06-01 13:05:09 --device "$DEV"
check "clock record on the panel" test "$(od -An -tx1 "$WORK/keep/clock.bin" | tr -d ' \n')" = "0406011305092002"
run "clock get" 0 "$CLI" clock get --device "$DEV"
check "clock reads back" grep -q "^2004-06-01 Tue 13:05:" "$WORK/out"
# --port N takes its device from APP.INI [SerialDevices].
sed -i "s|^COM3=.*|COM3=$DEV|" "$ORX_HOME/APP.INI"
check "APP.INI maps COM3" grep -q "^COM3=$DEV\$" "$ORX_HOME/APP.INI"
run "clock get through --port" 0 "$CLI" clock get --port 3
check "--port reads the same clock" grep -q "^2004-06-01 Tue 13:05:" "$WORK/out"
run "clock set to PC time" 0 "$CLI" clock set --device "$DEV"
run "clock value must be a real date" 2 "$CLI" clock set 2004-02-30 00:00:00 --device "$DEV"

# ---- font ----
head -c 2500 /dev/urandom > "$WORK/small.BMA"
run "font" 0 "$CLI" font "$WORK/small.BMA" --device "$DEV"
check "font arrives behind its header" cmp -s <(tail -c +7 "$WORK/keep/font.bin") "$WORK/small.BMA"
check "font progress" err_has "Font: 100%"
head -c 262139 /dev/zero > "$WORK/big.BMA"
run "font one byte too big" 1 "$CLI" font "$WORK/big.BMA" --device "$DEV"
check "font too big message" err_has "Cannot download the file because that is too big."
stop_sim

# ---- an item that could not be built ----
# The others still go, as in the editor, but the command fails and names
# what was left out: the automatic constant item without its file, and the
# driver item the driver check added when the driver is too large to send.
start_sim
mkdir -p "$WORK/saved"
mv "$ORX_HOME"/Protocols/*.CST "$WORK/saved/"
run "download without the constant file fails" 1 "$CLI" download "$WORK/full.oep" --device "$DEV"
check "the constant file's message" err_has "cannot open the file[Const File: "
check "the other items were sent" err_has "Screen: 100%"
check "the constant item is named" err_has "orx-cli: left out of the download: Constant"
run "the constant item asked for by name" 1 "$CLI" download "$WORK/full.oep" --device "$DEV" --items screen,constant
check "the constant item is named again" err_has "orx-cli: left out of the download: Constant"
mv "$WORK/saved"/*.CST "$ORX_HOME/Protocols/"
cp "$ORX_HOME"/Protocols/*.drv "$WORK/saved/"
for f in "$ORX_HOME"/Protocols/*.drv; do head -c 13000 /dev/urandom > "$f"; done
run "download with a driver too large fails" 1 "$CLI" download "$WORK/full.oep" --device "$DEV"
check "the driver file's message" err_has "cannot open the file[Driver File: "
check "the driver item is named" err_has "orx-cli: left out of the download: Driver: "
check "the rest was sent" err_has "Global: 100%"
cp "$WORK/saved"/*.drv "$ORX_HOME/Protocols/"
run "download with everything in place" 0 "$CLI" download "$WORK/full.oep" --device "$DEV"
check "nothing left out" test -z "$(grep -F "left out" "$WORK/err")"
stop_sim

# ---- failures ----
# Request 1 opens the session, 2 asks for the first screen chunk.
start_sim --project "$WORK/full.oep" --fault 2:nak:4
run "NAK fails the upload" 1 "$CLI" upload --device "$DEV" -o "$WORK/nak.oep" --items screen
check "NAK failure text" err_has "Screen NAK receive : Address error"
check "failed upload writes nothing" test ! -e "$WORK/nak.oep"
stop_sim

start_sim --project "$WORK/full.oep" --fault 3:silent
run "silent panel fails the upload" 1 "$CLI" upload --device "$DEV" -o "$WORK/silent.oep" --items screen --timeout 300
check "timeout failure text" err_has "Screen Timeout error"
check "timed-out upload writes nothing" test ! -e "$WORK/silent.oep"
stop_sim

start_sim --no-clock
NOCLOCK="NAK receive : This type does not support date and time set function. Please check HMI type."
run "clock get without a clock" 1 "$CLI" clock get --device "$DEV"
check "clock get NAK 7 text" err_has "$NOCLOCK"
run "clock set without a clock" 1 "$CLI" clock set 2004-06-01 13:05:09 --device "$DEV"
check "clock set NAK 7 text" err_has "$NOCLOCK"
stop_sim

# ---- common resources through the panel ----
# Alarms, a calculation, a block transfer, a reservation and the parameters
# made through the dialogs, saved, reopened, downloaded and uploaded back.
"$CLI" new "$WORK/plain.oep" > /dev/null
run "resource dialogs" 0 "$CLI" script "$WORK/plain.oep" "$(dirname "$0")/scripts/resources.txt" -o "$WORK/res.oep"
run "reopened" 0 "$CLI" resave "$WORK/res.oep" "$WORK/res2.oep"
check "reopened and saved again unchanged" cmp -s "$WORK/res.oep" "$WORK/res2.oep"
start_sim
run "download the resources" 0 "$CLI" download "$WORK/res.oep" --device "$DEV"
run "upload the resources" 0 "$CLI" upload --device "$DEV" -o "$WORK/res-up.oep"
stop_sim
check "the same records come back" python3 - "$CLI" "$WORK/res.oep" "$WORK/res-up.oep" <<'PY'
import json, subprocess, sys
cli, made, back = sys.argv[1:4]
a, b = (json.loads(subprocess.run([cli, "info", p], capture_output=True, check=True).stdout) for p in (made, back))
for key in ("alarms", "calculations", "block_communications", "reservations"):
    assert a[key] == b[key], key
assert len(a["alarms"]) == 2 and len(a["calculations"]) == 1, "the script made the records"
assert len(a["block_communications"]) == 1 and len(a["reservations"]) == 1
assert a["alarms"][1]["trigger"]["text"] == "M100" and a["calculations"][0]["result"]["text"] == "D20"
assert a["settings"]["latch"] == b["settings"]["latch"] == {"enabled": True, "start": 10, "end": 20}
assert a["settings"]["online_screen_change"] == b["settings"]["online_screen_change"]
PY

run "no such device" 1 "$CLI" clock get --device "$WORK/no-such-tty"
check "open failure text" err_has "cannot open the com port"

echo "$pass passed, $fail failed"
[ "$fail" -eq 0 ]
