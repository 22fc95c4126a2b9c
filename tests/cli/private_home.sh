# Sourced by the CLI test runners: copies the installation beside CLI into a
# private folder and points ORX_HOME at it, so a test never changes the
# build's own INI files, and points XDG_CONFIG_HOME at a private folder, so
# the user's settings are neither read nor written. Sets WORK (removed at
# exit), ORX_HOME and XDG_CONFIG_HOME.
BIN=$(dirname "$CLI")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home"
cp "$BIN"/APP.INI "$BIN"/GUI.INI "$BIN"/PLC.INI "$WORK/home/"
cp -r "$BIN/images" "$BIN/Protocols" "$BIN/fonts" "$WORK/home/"
export ORX_HOME="$WORK/home"
export XDG_CONFIG_HOME="$WORK/config"
