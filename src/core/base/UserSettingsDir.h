#pragma once
// Where the user's own settings live: the editor's folder under the XDG
// configuration folder ($XDG_CONFIG_HOME/orx-editor, else
// $HOME/.config/orx-editor). The installation's INI files stay read-only
// defaults; what the program writes goes to files of the same name here.
#include <string>
#include <string_view>

namespace orx {

// The folder, without a trailing slash; empty when neither variable gives an
// absolute path (a relative XDG_CONFIG_HOME is ignored, as the XDG rules say).
std::string UserSettingsDir();

// The user's file of that name in the folder; empty when there is no folder.
std::string UserSettingsPath(std::string_view fileName);

// Where an installed program proposes new projects (its own Project folder
// is read-only): $HOME/Documents/ORX-Editor when $HOME/Documents is a
// folder, else $HOME/ORX-Editor. Empty without an absolute $HOME. The
// folder itself is not made here.
std::string UserProjectsDir();

// Creates the folder and every missing parent (new folders are private to
// the user). False with `reason` set when a part cannot be made or is not a
// folder.
bool MakeFolders(const std::string& dir, std::string* reason);

}  // namespace orx
