/*
 * Chooses the content folder on first use, through a function-local static, and lets SetDir
 * replace it for later lookups.
 */
#include "engine/core/Content.h"

#include <filesystem>
#include <system_error>

namespace {

std::string FindDefault() {
    std::error_code ec;
    // An installed game keeps its content next to the binary.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Requiring `levels` keeps an unrelated `content` folder from being taken. For a binary at
        // game/bin/app this tries game/content, then game/bin/content.
        auto beside = exe.parent_path().parent_path() / "content";
        if (std::filesystem::is_directory(beside / "levels", ec)) return beside.string();
        beside = exe.parent_path() / "content";
        if (std::filesystem::is_directory(beside / "levels", ec)) return beside.string();
    }
    return STUNTYARD_SOURCE_CONTENT_DIR;
}

std::string& Current() {
    static std::string dir = FindDefault();
    return dir;
}

}  // namespace

const std::string& Content::Dir() { return Current(); }

void Content::SetDir(std::string dir) {
    // An empty string keeps the current folder.
    if (!dir.empty()) Current() = std::move(dir);
}

std::string Content::Path(const std::string& relative) {
    // An absolute `relative` replaces the folder altogether.
    return (std::filesystem::path(Current()) / relative).string();
}
