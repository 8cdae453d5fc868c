/*
 * Records ad revenue in a file opened for appending, so lines from earlier runs in the same
 * directory are kept.
 */
#pragma once
// Ad revenue reports as JSON lines in <dataDir>/attribution.jsonl:
//   {"time":...,"monetization_network":...,"mediation_network":...,
//    "revenue":0.002,"currency":"USD","parameters":{...}}
#include "services/AttributionService.h"
#include "services/JsonLinesFile.h"

class FileAttributionService : public IAttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    explicit FileAttributionService(const std::string& dataDir);
    void LogAdRevenue(const AdRevenueReport& report) override;

    const std::string& path() const { return file_.path(); }

private:
    // Locks around its own writes, so LogAdRevenue needs no mutex here.
    JsonLinesFile file_;
};
