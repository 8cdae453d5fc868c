#pragma once
// Where the game's data lives (levels, catalogs, sounds, the built-in
// configuration). One setting for the whole process, so every loader agrees.
#include <string>

namespace Content {
// The content folder: the one set last, else `content/` beside the binary's
// folder when it exists (an installed game), else the source tree's.
const std::string& Dir();
void SetDir(std::string dir);
// `relative` inside the content folder ("levels/Level_1.json").
std::string Path(const std::string& relative);
}  // namespace Content
