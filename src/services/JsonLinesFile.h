#pragma once
// Appends one JSON object per line to a file and flushes each line, so a
// crash loses at most the line being written. Safe from any thread.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

class JsonLinesFile {
public:
    // Opens `path` for appending (creating it); on failure one error line is
    // logged and writes are dropped.
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // --- Writing ----------------------------------------------------------------------------
    void Append(const nlohmann::ordered_json& record);

    // --- Inspection ---------------------------------------------------------------------------
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // The current UTC time as "2026-12-23T11:08:00.123Z".
    static std::string UtcNow();

private:
    std::string path_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};
