#pragma once
// Reading a small text file (settings, documents) whole.
#include <optional>
#include <string>

// The file's bytes, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);
