// Checks level files the way the game loads them, one line per problem.
//   level_validator                 every level in the source tree's content/levels
//   level_validator DIR             every level listed by DIR/catalog.json
//   level_validator FILE.json ...   just those files
// Exit code 0 when everything loads, 1 when something does not.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/level/LevelFile.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    Log::SetStderr(false);  // the problems are printed below, once each
    std::vector<std::string> problems;
    size_t loaded = 0;

    std::vector<fs::path> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    if (args.empty()) args.push_back(fs::path(STUNTYARD_SOURCE_CONTENT_DIR) / "levels");

    for (const fs::path& arg : args) {
        if (fs::is_directory(arg)) {
            loaded += LevelFile::LoadAll(arg, &problems).size();
            continue;
        }
        std::string problem;
        if (LevelFile::Load(arg, &problem)) ++loaded;
        else problems.push_back(LevelFile::ProblemLine(arg.string(), problem));
    }
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    std::printf("%zu level(s) load, %zu problem(s)\n", loaded, problems.size());
    return problems.empty() ? 0 : 1;
}
