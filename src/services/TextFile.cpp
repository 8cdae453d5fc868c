/*
 * Reads a file in binary mode, so line endings stay untouched and an empty file gives an empty
 * string.
 */
#include "services/TextFile.h"

#include <fstream>
#include <sstream>

std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}
