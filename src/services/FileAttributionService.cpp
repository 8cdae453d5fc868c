/*
 * Turns each ad revenue report into one flushed JSON line, stamped with the time of the
 * LogAdRevenue call.
 */
#include "services/FileAttributionService.h"

#include <filesystem>

FileAttributionService::FileAttributionService(const std::string& dataDir)
    : file_((std::filesystem::path(dataDir) / kFileName).string()) {}

void FileAttributionService::LogAdRevenue(const AdRevenueReport& report) {
    // Starting from an explicit object makes a report without additional parameters write {}
    // instead of null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : report.additionalParameters) params[k] = v;
    file_.Append({{"time", JsonLinesFile::UtcNow()},
                  {"monetization_network", report.monetizationNetwork},
                  {"mediation_network", ToString(report.mediationNetwork)},
                  {"revenue", report.revenue},
                  {"currency", report.currency},
                  {"parameters", params}});
}
