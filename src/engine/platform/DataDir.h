#pragma once
// Where the game keeps the player's files (preference store, log), and making
// sure that folder exists before anything writes into it.
#include <string>

// --- Data directory -----------------------------------------------------------

// $XDG_DATA_HOME/stuntyard when that variable holds an absolute path, else
// $HOME/.local/share/stuntyard (home taken from the user database when HOME is unset).
std::string DefaultDataDir();

// Creates `path` and its missing parents; true when it exists as a directory
// afterwards. On failure writes one error line naming the path and the reason.
bool EnsureDir(const std::string& path);
