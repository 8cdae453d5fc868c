/*
 * Keeps one append handle open for the object's lifetime and writes each record as a single line.
 * After a failed open the handle stays null and Append returns without writing.
 */
#include "services/JsonLinesFile.h"

#include <chrono>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) Log::Error("Cannot open " + path_ + " for appending: " + std::strerror(errno));
}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    // Invalid UTF-8 in a name must not throw out of the game: replace it.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    line += '\n';
    // The line, newline included, is built before locking, so threads wait for each other only
    // during the write and their lines cannot interleave.
    std::lock_guard lock(mutex_);
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

std::string JsonLinesFile::UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    // Keeps the part within the current second: 5123 ms since the epoch gives 123.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // Fills the local `tm` rather than a shared static one, so threads can call this concurrently.
    gmtime_r(&secs, &tm);
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0: 126 and 11 print as 2026-12.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}
