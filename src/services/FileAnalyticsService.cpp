/*
 * Writes analytics events as JSON lines and answers the dependency check with the status given at
 * construction. Both LogEvent overloads end in one append gated by the collection flag, which
 * starts off: events are dropped until SetAnalyticsCollectionEnabled(true).
 */
#include "services/FileAnalyticsService.h"

#include <filesystem>

FileAnalyticsService::FileAnalyticsService(const std::string& dataDir, MainThreadDispatch dispatch,
                                           DependencyStatus dependencies)
    : dispatch_(std::move(dispatch)),
      dependencies_(dependencies),
      file_((std::filesystem::path(dataDir) / kFileName).string()) {}

void FileAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
    // Copied into the closure so the posted answer does not touch this object.
    DependencyStatus status = dependencies_;
    dispatch_([answer = std::move(answer), status] { answer(status); });
}

void FileAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }

void FileAnalyticsService::LogEvent(const std::string& name) { LogEvent(name, {}); }

void FileAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Visiting the variant stores the held type, so a number stays a JSON number.
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    file_.Append({{"time", JsonLinesFile::UtcNow()}, {"name", name}, {"parameters", params}});
}
