#!/usr/bin/env bash
# Undo and redo over a long editing session: the session's blocks each
# change the project once; the project's digest (its encoded areas, the
# stacking order and the locks) is taken after every block, then after every
# undo back to the start and every redo forward again, and each must equal
# the one recorded at that point on the way forward.
# usage: run_undo_tests.sh ORX_CLI SESSION
set -u
CLI=$1
SESSION=$2
. "$(dirname "$0")/private_home.sh"

"$CLI" new "$WORK/new.oep" > /dev/null || { echo "FAIL: cannot make the starting project"; exit 1; }
python3 - "$CLI" "$SESSION" "$WORK" <<'PY'
import subprocess, sys
cli, session, work = sys.argv[1:4]
blocks, block = [], []
for line in open(session, encoding="utf-8").read().splitlines():
    if line.startswith("#"):
        continue
    if line == "---":
        blocks.append(block)
        block = []
    elif line.strip():
        block.append(line)
if block:
    blocks.append(block)
n = len(blocks)
script = ["digest"]
for b in blocks:
    script += b + ["digest"]
script += ["undo", "digest"] * n + ["undo"]
script += ["redo", "digest"] * n + ["redo"]
# An edit after undo drops what could have been redone.
script += ["undo", "tool digit", "down 300 100", "up 300 100", "redo", "digest"]
with open(work + "/session.txt", "w", encoding="utf-8") as f:
    f.write("\n".join(script) + "\n")
run = subprocess.run([cli, "script", work + "/new.oep", work + "/session.txt", "-o", work + "/out.oep"],
                     capture_output=True, text=True)
out = run.stdout.splitlines()
failures = []
if run.returncode != 0:
    failures.append("script failed (%d): %s %s" % (run.returncode, run.stdout[-400:], run.stderr[-400:]))
digests = [l.split()[1] for l in out if l.startswith("digest ")]
messages = [l for l in out if l.startswith("message: ")]
expected_count = 1 + n + n + n + 1
if len(digests) != expected_count:
    failures.append("%d digests, expected %d" % (len(digests), expected_count))
else:
    forward = digests[:n + 1]
    for i in range(n):
        if forward[i] == forward[i + 1]:
            failures.append("block %d changed nothing: %s" % (i + 1, blocks[i]))
    back = digests[n + 1:2 * n + 1]
    for k, d in enumerate(back, 1):
        if d != forward[n - k]:
            failures.append("undo %d gives %s, expected %s (before block %d)" % (k, d, forward[n - k], n - k + 1))
    again = digests[2 * n + 1:3 * n + 1]
    for k, d in enumerate(again, 1):
        if d != forward[k]:
            failures.append("redo %d gives %s, expected %s" % (k, d, forward[k]))
    if digests[-1] == forward[n - 1] or digests[-1] == forward[n]:
        failures.append("the edit after undo did not drop the redo")
for want in ("message: There is nothing to undo.", "message: There is nothing to redo."):
    if want not in messages:
        failures.append("missing: " + want)
for f in failures:
    print("FAIL: " + f)
print("%d blocks undone and redone, %d failures" % (n, len(failures)))
sys.exit(1 if failures else 0)
PY
