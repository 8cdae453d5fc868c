#pragma once
// The vehicle catalog: content/vehicles.json, {"vehicles": [ {"id", "name",
// "tuning": {...}, "colors": {...}, ...garage fields...}, ... ]}. Unknown fields
// are kept, not refused, so later garage data extends the same rows.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/vehicle/VehicleTuning.h"

class VehicleCatalog {
public:
    // --- Loading --------------------------------------------------------------------------
    // Reads a catalog file. On any problem writes one error line naming the file and
    // the problem, and returns nothing (the caller keeps the built-in tuning).
    static std::optional<VehicleCatalog> Load(const std::string& path);
    // Reads "vehicles.json" of the content folder.
    static std::optional<VehicleCatalog> LoadContent();
    // Parses catalog text; on failure returns nothing and sets `error` to the problem.
    static std::optional<VehicleCatalog> Parse(const std::string& text, std::string* error);

    // --- Rows -----------------------------------------------------------------------------------
    const std::vector<VehicleDefinition>& vehicles() const { return vehicles_; }
    int count() const { return static_cast<int>(vehicles_.size()); }
    // By catalog order (the garage's vehicle number); nullptr out of range.
    const VehicleDefinition* At(int index) const;
    const VehicleDefinition* Find(const std::string& id) const;
    // The whole JSON row of a vehicle (garage fields included); null when absent.
    const nlohmann::json& Row(int index) const;

private:
    std::vector<VehicleDefinition> vehicles_;
    nlohmann::json rows_ = nlohmann::json::array();
    nlohmann::json none_;
};
