#pragma once
// The engine log: levelled lines fanned out to sinks (stderr, a file in the data
// directory, a capture sink for tests). The game's fixed status lines go through it.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// --- Sinks ------------------------------------------------------------------
class LogSink {
public:
    virtual ~LogSink() = default;
    // Receives one finished line; called with the log's lock held, from any thread.
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Keeps every line in memory so tests can assert on exact status texts.
class CaptureSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
    // Lines written so far (copy; safe while other threads log).
    std::vector<std::string> Lines() const;
    // True when some line equals `text` exactly.
    bool Has(std::string_view text) const;
    // True when some line contains `text`.
    bool Contains(std::string_view text) const;
    // Number of lines equal to `text`.
    int Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// --- The log ----------------------------------------------------------------
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Adds a sink; the log shares ownership until it is removed.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Stderr output on or off (tests silence it; the binary keeps it on).
    static void SetStderr(bool enabled);
    // Appends to `path` from now on (the data directory's log); empty closes it.
    static bool SetFile(const std::string& path);
    // Lines below this level are dropped (default Info).
    static void SetMinLevel(LogLevel level);
};
