#pragma once
// Analytics as JSON lines in <dataDir>/analytics.jsonl:
//   {"time":"2026-12-23T11:08:00.123Z","name":"login","parameters":{}}
// Parameters keep their order. Each line is flushed as it is written. The
// file is also the black-box record that scenario tests read.
#include <atomic>

#include "services/AnalyticsService.h"
#include "services/JsonLinesFile.h"
#include "services/MainThreadDispatch.h"

class FileAnalyticsService : public IAnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `dependencies` is the answer the check gives (Available on a desktop).
    FileAnalyticsService(const std::string& dataDir, MainThreadDispatch dispatch,
                         DependencyStatus dependencies = DependencyStatus::Available);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    const std::string& path() const { return file_.path(); }

private:
    MainThreadDispatch dispatch_;
    DependencyStatus dependencies_;
    std::atomic<bool> enabled_{false};
    JsonLinesFile file_;
};
