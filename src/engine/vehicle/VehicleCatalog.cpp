/*
 * Turns catalog JSON into checked vehicle records, all or nothing: any problem ends the load and
 * no partial catalog is returned. Load reads the file and hands its text to Parse, which walks the
 * rows and gives each row's tuning and colours to a Reader. Parse and its Readers share one error
 * string that doubles as the stop signal, since empty means no problem so far. Accepted rows are
 * stored both as a typed definition and as raw JSON, under the same index.
 */
#include "engine/vehicle/VehicleCatalog.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/core/Log.h"

namespace {

using nlohmann::json;

// Reads the fields of one JSON object into a record, stopping at the first problem.
class Reader {
public:
    // Keeps a reference to `obj` and the error pointer, so both must outlive the Reader, and
    // `error` must not be null. `where` is put straight before the key in messages, so it brings
    // its own separator, as in "tuning.".
    Reader(const json& obj, std::string where, std::string* error) : obj_(obj), where_(std::move(where)), error_(error) {}

    // The string may already hold a problem found by an earlier Reader; this one then reads
    // nothing.
    bool ok() const { return error_->empty(); }

    // An absent key leaves `out` at its default and fails only when `required`. Both bounds are
    // themselves allowed.
    void Number(const char* key, float& out, float min, float max, bool required = false) {
        if (!ok()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) {
            if (required) Fail(key, "is missing");
            return;
        }
        if (!it->is_number()) return Fail(key, "must be a number");
        const float v = it->get<float>();
        // The negated form also refuses a NaN, for which both comparisons are false.
        if (!(v >= min && v <= max)) return Fail(key, "must be between " + Num(min) + " and " + Num(max));
        out = v;
    }
    void Vec3(const char* key, Vector3& out) {
        if (!ok()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        // The size is tested before the elements are read, so a short array is refused without
        // indexing past its end.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number())
            return Fail(key, "must be an array of three numbers");
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    void Gears(const char* key, std::vector<float>& out) {
        if (!ok()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        if (!it->is_array() || it->empty()) return Fail(key, "must be a non-empty array of ratios");
        // Collected apart and moved over at the end, so a bad ratio halfway leaves `out` as it
        // was. The array replaces the default gears as a whole: three ratios mean three forward
        // gears.
        std::vector<float> v;
        for (auto& g : *it) {
            if (!g.is_number() || !(g.get<float>() > 0.f)) return Fail(key, "must hold ratios above 0");
            v.push_back(g.get<float>());
        }
        out = std::move(v);
    }
    void Curve(const char* key, std::vector<std::pair<float, float>>& out) {
        if (!ok()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        if (!it->is_array() || it->empty()) return Fail(key, "must be a non-empty array of [rpm fraction, factor]");
        std::vector<std::pair<float, float>> v;
        for (auto& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                return Fail(key, "must hold pairs [rpm fraction, factor]");
            const float f = p[0].get<float>(), t = p[1].get<float>();
            if (f < 0.f || f > 1.f || t < 0.f || t > 2.f) return Fail(key, "needs fractions in 0-1 and factors in 0-2");
            // Strictly rising fractions keep neighbouring points a positive distance apart, which
            // linear interpolation divides by. [[0.1, 0.6], [0.1, 0.9]] is refused at its second
            // pair.
            if (!v.empty() && f <= v.back().first) return Fail(key, "needs rising rpm fractions");
            v.push_back({f, t});
        }
        out = std::move(v);
    }
    void Drive(const char* key, DriveWheels& out) {
        if (!ok()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        // A value that is not a string becomes empty text, matches no name and gets the same
        // message as a misspelt one.
        const std::string v = it->is_string() ? it->get<std::string>() : "";
        if (v == "front")
            out = DriveWheels::Front;
        else if (v == "rear")
            out = DriveWheels::Rear;
        else if (v == "all")
            out = DriveWheels::All;
        else
            Fail(key, "must be \"front\", \"rear\" or \"all\"");
    }
    void Paint(const char* key, Color& out) {
        if (!ok()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        const std::string v = it->is_string() ? it->get<std::string>() : "";
        unsigned value = 0;
        // At most six hex digits are read after the '#', so "#e53935" gives 0xe53935.
        if (v.size() != 7 || v[0] != '#' || std::sscanf(v.c_str() + 1, "%6x", &value) != 1)
            return Fail(key, "must be a colour written \"#rrggbb\"");
        out = Color::Hex(value);
    }
    // Keeps the first problem and drops later ones. With `where` as "vehicle 2: tuning." the text
    // becomes "vehicle 2: tuning.mass is missing".
    void Fail(const std::string& key, const std::string& problem) {
        if (ok()) *error_ = where_ + key + " " + problem;
    }

private:
    // A stream drops trailing zeros, so a bound of 0.05 reads "0.05" where std::to_string would
    // give "0.050000".
    static std::string Num(float v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }
    const json& obj_;
    std::string where_;
    std::string* error_;
};

// Once one field fails the later calls do nothing, so the message names the first bad field in
// this order. Fields already read stay changed in `out`; Parse drops the whole definition then.
void ReadTuning(const json& t, const std::string& where, VehicleTuning& out, std::string* error) {
    Reader r(t, where + "tuning.", error);
    r.Number("mass", out.mass, 1.f, 100000.f, true);
    r.Vec3("bodySize", out.bodySize);
    r.Vec3("bodyCenter", out.bodyCenter);
    r.Vec3("cabinSize", out.cabinSize);
    r.Vec3("cabinCenter", out.cabinCenter);
    r.Vec3("centerOfMass", out.centerOfMass);
    r.Number("drag", out.drag, 0.f, 10.f);
    r.Number("angularDrag", out.angularDrag, 0.f, 10.f);
    r.Number("maxspeed", out.maxspeed, 5.f, 600.f, true);
    r.Number("topSpeedTolerance", out.topSpeedTolerance, 0.1f, 50.f);
    r.Number("engineTorque", out.engineTorque, 1.f, 100000.f, true);
    r.Curve("torqueCurve", out.torqueCurve);
    r.Number("idleRPM", out.idleRPM, 100.f, 20000.f);
    r.Number("maxRPM", out.maxRPM, 500.f, 30000.f);
    r.Gears("gearRatios", out.gearRatios);
    r.Number("reverseSpeed", out.reverseSpeed, 1.f, 200.f);
    r.Number("boostSpeed", out.boostSpeed, 0.f, 300.f);
    r.Drive("drive", out.drive);
    r.Number("steerAngle", out.steerAngle, 1.f, 80.f);
    r.Number("highSpeedSteerAngle", out.highSpeedSteerAngle, 0.f, 80.f);
    r.Number("highSpeedSteerAngleAtSpeed", out.highSpeedSteerAngleAtSpeed, 1.f, 600.f);
    r.Number("steerSpeed", out.steerSpeed, 0.1f, 100.f);
    r.Number("brakeTorque", out.brakeTorque, 0.f, 100000.f);
    r.Number("handbrakeTorque", out.handbrakeTorque, 0.f, 100000.f);
    r.Number("wheelRadius", out.wheelRadius, 0.05f, 3.f);
    r.Number("frontAxle", out.frontAxle, -20.f, 20.f);
    r.Number("rearAxle", out.rearAxle, -20.f, 20.f);
    r.Number("track", out.track, 0.2f, 10.f);
    r.Number("suspensionDistance", out.suspensionDistance, 0.01f, 3.f);
    r.Number("spring", out.spring, 1.f, 10000000.f);
    r.Number("damper", out.damper, 0.f, 10000000.f);
    r.Number("grip", out.grip, 0.01f, 10.f);
    r.Number("sideGrip", out.sideGrip, 0.f, 1.f);
    r.Number("handbrakeSideGrip", out.handbrakeSideGrip, 0.f, 1.f);
    r.Number("rollInfluence", out.rollInfluence, 0.f, 1.f);
    r.Number("downforce", out.downforce, 0.f, 1000.f);
    r.Number("resetTime", out.resetTime, 0.1f, 60.f);
    // The checks below compare two fields, so they wait until both are final. They also catch a
    // clash with a default: a row giving only maxRPM 800 passes the range check but fails against
    // the default idleRPM of 900.
    if (!r.ok()) return;
    if (out.idleRPM >= out.maxRPM) return r.Fail("idleRPM", "must be below maxRPM");
    if (out.frontAxle <= out.rearAxle) return r.Fail("frontAxle", "must lie ahead of rearAxle");
}

}  // namespace

// `error` may be null. Problems gather in a local string that is copied out only on failure, so a
// successful parse leaves `error` as it was.
std::optional<VehicleCatalog> VehicleCatalog::Parse(const std::string& text, std::string* error) {
    std::string problem;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        problem = std::string("is not valid JSON (") + e.what() + ")";
    }
    // The order of tests matters: `doc` is not const, so doc["vehicles"] would insert a missing
    // key, and contains() has to come first.
    if (problem.empty() && (!doc.is_object() || !doc.contains("vehicles") || !doc["vehicles"].is_array()))
        problem = "must be an object with a \"vehicles\" array";
    VehicleCatalog catalog;
    if (problem.empty()) {
        const json& rows = doc["vehicles"];
        for (size_t i = 0; i < rows.size() && problem.empty(); ++i) {
            const json& row = rows[i];
            std::string where = "vehicle " + std::to_string(i) + ": ";
            if (!row.is_object()) {
                problem = where + "must be an object";
                break;
            }
            VehicleDefinition def;
            // `row` is const, and operator[] on a const json requires the key to exist, so each
            // access is preceded by contains().
            if (!row.contains("id") || !row["id"].is_string() || row["id"].get<std::string>().empty()) {
                problem = where + "id must be a non-empty string";
                break;
            }
            def.id = row["id"].get<std::string>();
            where = "vehicle " + std::to_string(i) + " (\"" + def.id + "\"): ";
            // Find returns the first match, so a second row with the same id could never be
            // reached by id.
            if (catalog.Find(def.id)) {
                problem = where + "id is used twice";
                break;
            }
            if (!row.contains("name") || !row["name"].is_string()) {
                problem = where + "name must be a string";
                break;
            }
            def.name = row["name"].get<std::string>();
            if (!row.contains("tuning") || !row["tuning"].is_object()) {
                problem = where + "tuning must be an object";
                break;
            }
            ReadTuning(row["tuning"], where, def.tuning, &problem);
            if (row.contains("colors")) {
                if (!row["colors"].is_object()) {
                    problem = where + "colors must be an object";
                    break;
                }
                Reader paint(row["colors"], where + "colors.", &problem);
                paint.Paint("body", def.colors.body);
                paint.Paint("accent", def.colors.accent);
                paint.Paint("rim", def.colors.rim);
            }
            // A failure in the tuning or paint arrives here with `problem` set: the row is dropped
            // and the loop condition ends the walk. Pushing to both lists together keeps At(i) and
            // Row(i) on the same car.
            if (problem.empty()) {
                catalog.vehicles_.push_back(std::move(def));
                catalog.rows_.push_back(row);
            }
        }
    }
    if (!problem.empty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    return catalog;
}

std::optional<VehicleCatalog> VehicleCatalog::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Vehicle catalog " + path + ": cannot be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto catalog = Parse(text.str(), &error);
    if (!catalog) Log::Error("Vehicle catalog " + path + ": " + error);
    return catalog;
}

std::optional<VehicleCatalog> VehicleCatalog::LoadContent() { return Load(Content::Path("vehicles.json")); }

// The pointer leads into the catalog's own storage, so it must not be kept longer than the
// catalog.
const VehicleDefinition* VehicleCatalog::At(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &vehicles_[static_cast<size_t>(index)];
}

const VehicleDefinition* VehicleCatalog::Find(const std::string& id) const {
    for (auto& v : vehicles_)
        if (v.id == id) return &v;
    return nullptr;
}

// A reference needs something to refer to even when out of range; `none_` is a default json, which
// is null.
const nlohmann::json& VehicleCatalog::Row(int index) const {
    if (index < 0 || index >= count()) return none_;
    return rows_[static_cast<size_t>(index)];
}
