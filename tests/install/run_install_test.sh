#!/usr/bin/env bash
# The installed program, as the Debian package lays it out: `cmake --install`
# of the build into a scratch prefix, then the files where the desktop and the
# program look for them, and the installed orx-cli and orx-editor run on the
# bundled sample as an ordinary user (when this runs as root and setpriv or
# runuser can drop to one) with a private HOME and XDG_CONFIG_HOME.
#
# Usage: run_install_test.sh BUILD_DIR
set -uo pipefail

BUILD=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
FAILS=0
fail() {
  echo "FAIL: $*" >&2
  FAILS=$((FAILS + 1))
}

if ! cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1; then
  cat "$WORK/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# ------------------------------------------------------------------ layout
DATA=$PREFIX/share/orx-editor
for f in bin/orx-editor bin/orx-cli bin/orx-panel-sim \
  share/orx-editor/APP.INI share/orx-editor/GUI.INI share/orx-editor/PLC.INI share/orx-editor/ORX_PANEL.bmp \
  share/orx-editor/Protocols/nx_series.drv share/orx-editor/Protocols/LANG_ENG.CST \
  share/orx-editor/fonts/orx_small.hex share/orx-editor/images/orx-editor.png \
  share/orx-editor/images/Reserved/LAMP0.BMP share/orx-editor/samples/Sample.OEP \
  lib/orx-editor/nx_series.so lib/orx-editor/nx_links.so \
  share/applications/orx-editor.desktop share/mime/packages/orx-editor.xml \
  share/metainfo/com.norvik.orx_editor.metainfo.xml; do
  [ -f "$PREFIX/$f" ] || fail "not installed: $f"
done
for f in bin/orx-editor bin/orx-cli bin/orx-panel-sim; do
  [ -x "$PREFIX/$f" ] || fail "not executable: $f"
done
# Every driver library named in PLC.INI is installed, and none sits among the
# read-only data (nor anything else of the build tree beside the program).
for lib in $(sed -n 's/^[^;=]*=\([^,]*\.so\),.*/\1/p' "$DATA/PLC.INI" | sort -u); do
  [ -f "$PREFIX/lib/orx-editor/$lib" ] || fail "PLC.INI names $lib, not in lib/orx-editor"
done
strays=$(find "$DATA" "$PREFIX/bin" \( -name '*.so' -o -name '*.desktop' -o -name '.keep' -o -name 'APP.INI' -path '*/bin/*' \) -print)
[ -z "$strays" ] || fail "files in the wrong place: $strays"
[ -d "$DATA/Project" ] || fail "share/orx-editor/Project missing"

# Icons: one PNG of each hicolor size, really of that size.
for size in 16 32 48 64 128 256; do
  icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/orx-editor.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "not-png")' "$icon")
  [ "$dims" = "${size}x${size}" ] || fail "$icon is $dims"
done

# The desktop entry, the MIME type and the project files agree: the entry
# names the type, and the type's magic is how the sample project starts.
DESKTOP=$PREFIX/share/applications/orx-editor.desktop
MIMEXML=$PREFIX/share/mime/packages/orx-editor.xml
mimetype=$(python3 - "$MIMEXML" "$DATA/samples/Sample.OEP" <<'EOF'
import sys
import xml.etree.ElementTree as ET
ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
root = ET.parse(sys.argv[1]).getroot()
t = root.find("m:mime-type", ns)
globs = {g.get("pattern") for g in t.findall("m:glob", ns)}
match = t.find("m:magic/m:match", ns)
head = open(sys.argv[2], "rb").read(16)
value = match.get("value").encode()
offset = int(match.get("offset"))
ok = {"*.OEP", "*.oep"} <= globs and match.get("type") == "string" and head[offset:offset + len(value)] == value
print(t.get("type") if ok else "mismatch")
EOF
)
[ "$mimetype" != mismatch ] && [ -n "$mimetype" ] || fail "MIME type does not match the project files ($mimetype)"
grep -qx "MimeType=.*$mimetype;.*" "$DESKTOP" || fail "desktop entry does not name $mimetype"
grep -qx "Exec=orx-editor %f" "$DESKTOP" || fail "desktop entry does not start orx-editor with a file"
grep -qx "Icon=orx-editor" "$DESKTOP" || fail "desktop entry icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$DESKTOP" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$PREFIX/share/metainfo/com.norvik.orx_editor.metainfo.xml" >"$WORK/as.log" 2>&1 ||
    { cat "$WORK/as.log" >&2; fail "appstreamcli validate"; }
fi

# ------------------------------------------------------------ running it
# The installed program never writes into its installation: every file of it
# is checked again afterwards.
(cd "$PREFIX" && find . -type f -exec md5sum {} + | sort) >"$WORK/before.md5"

USER_HOME=$WORK/home
mkdir -p "$USER_HOME" "$WORK/runtime"
chmod 700 "$WORK/runtime"
AS_USER=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null; then
    AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  elif command -v runuser >/dev/null; then
    AS_USER=(runuser -u "$(getent passwd 65534 | cut -d: -f1)" --)
  else
    echo "note: no setpriv or runuser: the program runs as root" >&2
  fi
  if [ ${#AS_USER[@]} -gt 0 ]; then
    chmod 755 "$WORK"
    chown -R 65534:65534 "$USER_HOME" "$WORK/runtime"
  fi
fi
run_as_user() {
  env -i PATH=/usr/bin:/bin HOME="$USER_HOME" XDG_CONFIG_HOME="$USER_HOME/.config" \
    XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen \
    "${AS_USER[@]}" "$@"
}
SAMPLE=$DATA/samples/Sample.OEP

# orx-cli: the sample opens, its channels' PLC types are known, and every
# driver library it names loads (a library that does not is told on stderr
# as "going on without <path>").
if ! run_as_user "$PREFIX/bin/orx-cli" info "$SAMPLE" >"$WORK/info.json" 2>"$WORK/info.err"; then
  cat "$WORK/info.err" >&2
  fail "orx-cli info on the installed sample"
fi
[ ! -s "$WORK/info.err" ] || { cat "$WORK/info.err" >&2; fail "orx-cli info told of problems"; }
python3 - "$WORK/info.json" <<'EOF' || fail "orx-cli info names no PLC type for a channel"
import json, sys
doc = json.load(open(sys.argv[1]))
def channels(node):
    if isinstance(node, dict):
        if "plc_type" in node and "plc_name" in node:
            yield node
        for v in node.values():
            yield from channels(v)
    elif isinstance(node, list):
        for v in node:
            yield from channels(v)
found = [c for c in channels(doc) if c["plc_type"] != 0]
sys.exit(0 if found and all(c["plc_name"] for c in found) else 1)
EOF

# The same run with the driver folder moved away must tell of it: the check
# above would see a missing driver.
mv "$PREFIX/lib/orx-editor" "$PREFIX/lib/orx-editor.away"
run_as_user "$PREFIX/bin/orx-cli" info "$SAMPLE" >/dev/null 2>"$WORK/noinfo.err"
grep -q "going on without $PREFIX/lib/orx-editor/" "$WORK/noinfo.err" ||
  { cat "$WORK/noinfo.err" >&2; fail "a missing driver library went unnoticed"; }
mv "$PREFIX/lib/orx-editor.away" "$PREFIX/lib/orx-editor"

# orx-editor: starts on the sample, paints once and ends. A load problem would
# stop it in a message box, so the time limit catches that too.
if ! run_as_user env ORX_EDITOR_QUIT_AFTER_FIRST_PAINT=0 timeout 60 "$PREFIX/bin/orx-editor" "$SAMPLE" \
  >"$WORK/editor.out" 2>"$WORK/editor.err"; then
  cat "$WORK/editor.err" >&2
  fail "the installed orx-editor did not start and end on the sample"
fi
# (The offscreen platform's one remark about window size hints is no problem.)
if grep -v -x 'This plugin does not support propagateSizeHints()' "$WORK/editor.err" | grep -q .; then
  cat "$WORK/editor.err" >&2
  fail "orx-editor wrote to stderr"
fi

(cd "$PREFIX" && find . -type f -exec md5sum {} + | sort) >"$WORK/after.md5"
diff "$WORK/before.md5" "$WORK/after.md5" >&2 || fail "the program changed its installation"
# What it keeps (the recent-file list) went to the user's config folder.
if [ -z "$(find "$USER_HOME/.config" -type f 2>/dev/null)" ]; then
  fail "nothing written to the user's config folder"
fi
if [ ${#AS_USER[@]} -gt 0 ] && [ -n "$(find "$USER_HOME" ! -uid 65534 -print)" ]; then
  fail "files in the user's home not owned by the user"
fi

[ "$FAILS" -eq 0 ] || exit 1
echo "install test: ok"
