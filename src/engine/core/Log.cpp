/*
 * Sends each log line to the registered sinks, stderr and an optional file. The sinks, outputs and
 * level live in one shared state whose mutex is held for a whole Write, so lines from different
 * threads don't interleave and settings can't change halfway through a line. The minimum level is
 * tested first and applies to every output, sinks included.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool toStderr = true;
    std::ofstream file;
    LogLevel minLevel = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so logging already works while other static objects are being
    // constructed.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

}  // namespace

void CaptureSink::Write(LogLevel, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
}

std::vector<std::string> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Count takes the lock; taking it here as well would deadlock, since the mutex isn't recursive.
bool CaptureSink::Has(std::string_view text) const { return Count(text) > 0; }

bool CaptureSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

int CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), text));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Held while the sinks run, so a sink must not call back into Log from its Write.
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    // Sinks get the bare text so tests compare the game's status lines exactly;
    // the human-facing outputs carry the level prefix.
    for (auto& sink : s.sinks) sink->Write(level, message);
    if (s.toStderr) {
        std::cerr << Prefix(level) << message << '\n';
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << message << '\n';
        // Flushing each line hands it to the system, so it survives a crash of the process.
        s.file.flush();
    }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Sinks match by pointer, and one added twice loses both entries.
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

void Log::SetStderr(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An open stream refuses a second open, so the old file is closed first; if the new one fails,
    // file logging stays off.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetMinLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.minLevel = level;
}
