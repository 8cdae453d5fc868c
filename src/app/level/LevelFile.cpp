/*
 * Turns level JSON into LevelFile values and reduces a problem found in the fields to one short
 * text. LoadAll takes the file list from the catalog, or from the folder when the catalog is
 * unusable, and hands each path to Load, which reads the text and passes it to Parse. Parse runs
 * the JSON library, then ReadLevel, which walks the document through ObjectReader objects and
 * calls ReadPiece for each course piece. The checks throw a Problem at the first fault, so a level
 * is either returned whole or not at all. Each ObjectReader must have asked for its keys before
 * RejectUnknown is called on it.
 */
#include "app/level/LevelFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using nlohmann::json;

namespace {

// A problem found while reading; caught at the top of Parse and turned into its line.
struct Problem {
    std::string what;
};

// Being noreturn lets value-returning functions such as MaybeColour end in a Fail call without a
// return after it.
[[noreturn]] void Fail(std::string what) { throw Problem{std::move(what)}; }

struct TypeEntry {
    PieceType type;
    // Points at a string literal, so the string_view PieceTypeName makes from it stays valid for
    // the whole run.
    const char* word;
};
// Read in both directions: ReadPiece goes from word to type, PieceTypeName from type to word. A
// new PieceType needs a row here as well as a case in ReadPiece's switch; without the row its word
// is rejected as unknown and its name comes out as "?".
constexpr TypeEntry kTypes[] = {
    {PieceType::Platform, "platform"},     {PieceType::Ramp, "ramp"},
    {PieceType::Booster, "booster"},       {PieceType::JumpRamp, "jumpRamp"},
    {PieceType::CheckPoint, "checkpoint"}, {PieceType::FallZone, "fallZone"},
    {PieceType::Finish, "finish"},         {PieceType::ParkingBay, "parkingBay"},
    {PieceType::BrakeZone, "brakeZone"},   {PieceType::Water, "water"},
    {PieceType::Scenery, "scenery"},       {PieceType::SetPiece, "setPiece"},
    {PieceType::Decoration, "decoration"},
};

// Reads the fields of one JSON object, naming the object in every problem, and
// remembers which keys it consumed so leftovers (typos) can be reported.
class ObjectReader {
public:
    // An empty `where` marks the root object, whose problems carry no prefix. The object check
    // comes first because the key lookups below assume an object.
    ObjectReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) Fail(where_.empty() ? "the file must hold one JSON object" : Prefix() + "must be an object");
    }

    // Does not mark the key as used, so a key that is only tested here is still reported by
    // RejectUnknown until one of the readers fetches it.
    bool Has(const char* key) const { return object_.contains(key); }

    // The returned reference points into the parsed document, not into the reader, so it outlives
    // the reader but not the document.
    const json& Require(const char* key) {
        used_.insert(key);
        auto it = object_.find(key);
        if (it == object_.end()) Fail(Prefix() + "missing field \"" + key + "\"");
        return *it;
    }
    // Null means the key is absent. A key written with the JSON value null counts as present, so
    // "camera": null reaches AsVec3 and fails there instead of acting as if it were left out.
    const json* Optional(const char* key) {
        used_.insert(key);
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // The readers come in pairs: without a fallback the key is required, with one the fallback
    // stands in for an absent key only. A present value of the wrong type fails in both.
    std::string String(const char* key) { return AsString(Require(key), key); }
    std::string String(const char* key, std::string fallback) {
        const json* v = Optional(key);
        return v ? AsString(*v, key) : fallback;
    }
    int Int(const char* key) { return AsInt(Require(key), key); }
    int Int(const char* key, int fallback) {
        const json* v = Optional(key);
        return v ? AsInt(*v, key) : fallback;
    }
    float Number(const char* key) { return AsNumber(Require(key), key); }
    float Number(const char* key, float fallback) {
        const json* v = Optional(key);
        return v ? AsNumber(*v, key) : fallback;
    }
    bool Bool(const char* key, bool fallback) {
        const json* v = Optional(key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(Prefix() + "field \"" + key + "\" must be true or false");
        return v->get<bool>();
    }
    Vector3 Vec3(const char* key) { return AsVec3(Require(key), key); }
    Vector3 Vec3(const char* key, Vector3 fallback) {
        const json* v = Optional(key);
        return v ? AsVec3(*v, key) : fallback;
    }
    std::optional<Vector3> MaybeVec3(const char* key) {
        const json* v = Optional(key);
        if (!v) return std::nullopt;
        return AsVec3(*v, key);
    }
    // Each entry is checked as a point before the count is, so a malformed point is reported ahead
    // of a list that is too short. The size limit is a minimum; longer lists pass.
    std::vector<Vector3> Vec3List(const char* key, size_t minCount) {
        const json& v = Require(key);
        if (!v.is_array()) Fail(Prefix() + "field \"" + key + "\" must be an array of [x, y, z] points");
        std::vector<Vector3> out;
        for (const json& p : v) out.push_back(AsVec3(p, key));
        if (out.size() < minCount)
            Fail(Prefix() + "field \"" + key + "\" needs at least " + std::to_string(minCount) + " points");
        return out;
    }
    // [r, g, b] (0–1) or "#rrggbb".
    std::optional<Color> MaybeColour(const char* key) {
        const json* v = Optional(key);
        if (!v) return std::nullopt;
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            // Both forms fall through to the single Fail at the end when a check does not hold.
            // Testing for exactly six hex digits first means stoul cannot throw: "#ff8000" becomes
            // 0xff8000, while "#f80" is refused. The cast to unsigned char is needed because
            // isxdigit is undefined for negative char values.
            if (s.size() == 7 && s[0] == '#' &&
                std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
                return Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
        } else if (v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), IsNumber)) {
            Color c{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), 1.f};
            // Channels are fractions, so [1, 0.5, 0] passes and [255, 128, 0] is refused. Alpha is
            // fixed at 1.
            if (c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1) return c;
        }
        Fail(Prefix() + "field \"" + key + "\" must be [r, g, b] with values 0-1 or \"#rrggbb\"");
    }

    // Fails on the first key nobody asked for (a misspelt field would otherwise
    // silently fall back to its default).
    void RejectUnknown() const {
        // Looks at this object's own keys only; a nested object needs its own reader and its own
        // call. Call it after the last field has been read, since a key not yet fetched counts as
        // unknown.
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!used_.count(it.key())) Fail(Prefix() + "unknown field \"" + it.key() + "\"");
    }

    // With where_ set to "pieces[4] (ramp)" a problem reads: pieces[4] (ramp): missing field
    // "size".
    std::string Prefix() const { return where_.empty() ? std::string() : where_ + ": "; }

private:
    static bool IsNumber(const json& v) { return v.is_number(); }

    std::string AsString(const json& v, const char* key) const {
        if (!v.is_string()) Fail(Prefix() + "field \"" + key + "\" must be a string");
        return v.get<std::string>();
    }
    int AsInt(const json& v, const char* key) const {
        // A number written with a fraction part is not an integer to the library, so 60.0 is
        // refused where 60 passes. The range is tested in 64 bits because the narrowing to int
        // below would otherwise change the value silently.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
            Fail(Prefix() + "field \"" + key + "\" must be a whole number");
        return static_cast<int>(v.get<int64_t>());
    }
    float AsNumber(const json& v, const char* key) const {
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            Fail(Prefix() + "field \"" + key + "\" must be a number");
        return v.get<float>();
    }
    Vector3 AsVec3(const json& v, const char* key) const {
        if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), IsNumber))
            Fail(Prefix() + "field \"" + key + "\" must be an array of 3 numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // Held by reference, so the parsed document must outlive the reader. Parse keeps the root
    // alive until ReadLevel has returned.
    const json& object_;
    std::string where_;
    // Keys asked for, whether or not the object had them. Asking twice is harmless.
    std::set<std::string, std::less<>> used_;
};

void RequirePositive(const ObjectReader& r, const char* key, Vector3 v) {
    // Written as a negated "greater than" so that NaN fails too, along with zero and negative
    // extents; a plain "<= 0" test would let NaN through.
    if (!(v.x > 0 && v.y > 0 && v.z > 0)) Fail(r.Prefix() + "field \"" + key + "\" must be larger than 0 on every axis");
}
void RequirePositive(const ObjectReader& r, const char* key, float v) {
    if (!(v > 0)) Fail(r.Prefix() + "field \"" + key + "\" must be larger than 0");
}
// The comparison is exact, including case. The problem text spells out the choices, for example:
// must be one of "board", "destructible", "loose" (got "Board").
void RequireOneOf(const ObjectReader& r, const char* key, const std::string& v, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (v == w) return;
    std::string list;
    for (const char* w : words) list += (list.empty() ? "\"" : ", \"") + std::string(w) + "\"";
    Fail(r.Prefix() + "field \"" + key + "\" must be one of " + list + " (got \"" + v + "\")");
}

LevelPiece ReadPiece(const json& j, size_t index) {
    const std::string where = "pieces[" + std::to_string(index) + "]";
    // This first reader only finds the type word; problems up to that point can name no more than
    // the index.
    ObjectReader r(j, where);
    const std::string word = r.String("type");
    const TypeEntry* entry = nullptr;
    for (const TypeEntry& e : kTypes)
        if (word == e.word) entry = &e;
    if (!entry) Fail(where + ": unknown piece type \"" + word + "\"");

    // From here on problems name the type too, which is how authors think of pieces.
    ObjectReader p(j, where + " (" + word + ")");
    // The second reader keeps its own set of used keys, so "type" has to be fetched again or
    // RejectUnknown would report it.
    p.Require("type");
    LevelPiece piece;
    piece.type = entry->type;
    // An unnamed ramp at index 3 becomes "ramp_3". The index counts all pieces, not just ramps, so
    // inserting a piece earlier in the file changes the default names after it.
    piece.name = p.String("name", word + "_" + std::to_string(index));
    if (piece.name.empty() || piece.name.find('/') != std::string::npos)
        Fail(p.Prefix() + "field \"name\" must be a non-empty name without '/'");
    piece.position = p.Vec3("position");
    piece.rotation = p.Vec3("rotation", {});
    piece.size = p.Vec3("size");
    RequirePositive(p, "size", piece.size);
    if (auto c = p.MaybeColour("colour")) {
        piece.colour = *c;
        piece.hasColour = true;
    }

    // Each case fetches only the fields of its own type. A field belonging to another type
    // therefore stays unused and is refused at the end: "friction" on a booster gives "unknown
    // field". A new field must be fetched here before a level file can use it.
    switch (piece.type) {
    case PieceType::Platform:
    case PieceType::Ramp:
        piece.friction = p.Number("friction", -1.f);
        break;
    case PieceType::Booster:
        piece.force = p.Number("force");
        piece.fixRotate = p.Bool("fixRotate", false);
        break;
    case PieceType::JumpRamp:
        piece.minSpeed = p.Number("minSpeed", 40.f);
        piece.arc = p.Vec3List("arc", 3);
        piece.arcSpeed = p.Number("arcSpeed", 1.f);
        RequirePositive(p, "arcSpeed", piece.arcSpeed);
        piece.camera = p.MaybeVec3("camera");
        break;
    case PieceType::Finish:
        piece.delay = p.Number("delay", 6.f);
        // Zero is allowed here, unlike the durations and distances that go through
        // RequirePositive.
        if (piece.delay < 0) Fail(p.Prefix() + "field \"delay\" must not be negative");
        piece.camera = p.MaybeVec3("camera");
        break;
    case PieceType::ParkingBay:
        piece.angleRange = p.Number("angleRange", 20.f);
        piece.maxDistance = p.Number("maxDistance", 3.f);
        RequirePositive(p, "angleRange", piece.angleRange);
        RequirePositive(p, "maxDistance", piece.maxDistance);
        piece.camera = p.MaybeVec3("camera");
        break;
    case PieceType::Scenery:
        piece.shape = p.String("shape", "box");
        RequireOneOf(p, "shape", piece.shape, {"box", "cylinder", "cone", "sphere"});
        piece.behaviour = p.String("behaviour", "board");
        RequireOneOf(p, "behaviour", piece.behaviour, {"board", "destructible", "loose"});
        break;
    case PieceType::SetPiece:
        piece.kind = p.String("kind");
        RequireOneOf(p, "kind", piece.kind, {"crashingPlane"});
        piece.path = p.Vec3List("path", 2);
        piece.duration = p.Number("duration", 8.f);
        RequirePositive(p, "duration", piece.duration);
        break;
    case PieceType::Decoration:
        piece.shape = p.String("shape", "box");
        RequireOneOf(p, "shape", piece.shape, {"box", "cylinder", "cone", "sphere"});
        piece.group = p.String("group", "");
        // Empty means no group and is not in the word list, so it has to skip the check. Writing
        // "group": "" is the same as leaving the field out.
        if (!piece.group.empty())
            RequireOneOf(p, "group", piece.group, {"City", "Space", "Mountain", "Mountan2", "OtherPorps"});
        piece.solid = p.Bool("solid", false);
        break;
    case PieceType::CheckPoint:
    case PieceType::FallZone:
    case PieceType::BrakeZone:
    case PieceType::Water:
        break;
    }
    p.RejectUnknown();
    return piece;
}

// Stops at the first problem, so a file with several faults shows them one at a time, in the order
// of the reads below.
LevelFile ReadLevel(const json& root) {
    ObjectReader r(root, "");
    LevelFile level;
    // Fetched only to mark the key as used; the value may be of any JSON type and is dropped.
    r.Optional("about");  // authors' notes
    level.Name = r.String("name");
    level.levelID = r.String("levelID");
    if (level.levelID.empty()) Fail("field \"levelID\" must not be empty");
    level.time = r.Int("time");
    level.reward = r.Int("reward");
    if (level.time < 0) Fail("field \"time\" must not be negative");
    if (level.reward < 0) Fail("field \"reward\" must not be negative");
    level.skyBoxIndex = r.Int("skyBoxIndex", 0);
    level.totalChances = r.Int("totalChances", 3);
    if (level.totalChances < 1) Fail("field \"totalChances\" must be at least 1");

    if (const json* env = r.Optional("environment")) {
        ObjectReader e(*env, "environment");
        // Tested with Has rather than read with a fallback, so an absent field leaves the optional
        // empty. That keeps "groundHeight": 0 distinct from no ground height.
        if (e.Has("groundHeight")) level.environment.groundHeight = e.Number("groundHeight");
        if (e.Has("fogStart")) level.environment.fogStart = e.Number("fogStart");
        if (e.Has("fogEnd")) level.environment.fogEnd = e.Number("fogEnd");
        e.RejectUnknown();
    }

    {
        ObjectReader s(r.Require("start"), "start");
        level.startPosition = s.Vec3("position");
        level.startRotation = s.Vec3("rotation", {});
        s.RejectUnknown();
    }

    const json& pieces = r.Require("pieces");
    if (!pieces.is_array()) Fail("field \"pieces\" must be an array");
    std::set<std::string> names;
    for (size_t i = 0; i < pieces.size(); ++i) {
        LevelPiece piece = ReadPiece(pieces[i], i);
        // Default names take part too: a piece explicitly named "ramp_3" clashes with an unnamed
        // ramp at index 3.
        if (!names.insert(piece.name).second)
            Fail("pieces[" + std::to_string(i) + "]: name \"" + piece.name + "\" is used twice");
        level.pieces.push_back(std::move(piece));
    }
    // Checked once the whole list is read, because the finishing piece may stand anywhere in it.
    // One of either kind is enough.
    if (level.PiecesOf(PieceType::Finish).empty() && level.PiecesOf(PieceType::ParkingBay).empty())
        Fail("the course has no \"finish\" or \"parkingBay\" piece, so it cannot be completed");

    const json& path = r.Require("distancePath");
    if (!path.is_array() || path.size() < 2) Fail("field \"distancePath\" must be an array of at least 2 waypoints");
    int starters = 0, points = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        ObjectReader w(path[i], "distancePath[" + std::to_string(i) + "]");
        DistanceWaypoint wp;
        wp.position = w.Vec3("position");
        wp.point = w.Bool("point", true);
        wp.starter = w.Bool("starter", false);
        // The fallback is the size the new waypoint already has, so the default lives in
        // DistanceWaypoint alone.
        wp.size = w.Vec3("size", wp.size);
        RequirePositive(w, "size", wp.size);
        w.RejectUnknown();
        // Together with the single-starter rule below, this guarantees that the path has at least
        // one waypoint with a trigger.
        if (wp.starter && !wp.point) Fail(w.Prefix() + "a starter must also be a point (\"point\": true)");
        starters += wp.starter;
        points += wp.point;
        level.distancePath.push_back(wp);
    }
    // Without exactly one starter the bar never starts (or restarts midway).
    if (starters != 1)
        Fail("field \"distancePath\" must have exactly one starter waypoint (has " + std::to_string(starters) + ")");

    const json& line = r.Require("drivingLine");
    if (!line.is_array() || line.size() < 2) Fail("field \"drivingLine\" must be an array of at least 2 points");
    for (size_t i = 0; i < line.size(); ++i) {
        ObjectReader l(line[i], "drivingLine[" + std::to_string(i) + "]");
        DrivingLinePoint pt;
        pt.position = l.Vec3("position");
        pt.speed = l.Number("speed");
        RequirePositive(l, "speed", pt.speed);
        l.RejectUnknown();
        level.drivingLine.push_back(pt);
    }
    // Must stay after the last root field is fetched; a new root field read below this line would
    // be refused as unknown.
    r.RejectUnknown();
    return level;
}

// `problem` must not be null and is written only on failure. An empty file is no failure here; its
// empty text is turned down later by the JSON parser. Binary mode keeps the bytes as they are in
// the file, so the parser's offsets match it.
std::string ReadText(const std::filesystem::path& path, std::string* problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *problem = "cannot be read";
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// nlohmann reports a byte offset; authors want the line and column.
std::string ParseErrorText(std::string_view text, const json::parse_error& e) {
    size_t line = 1, column = 1;
    const size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // The library's message starts with its own position; keep only the reason.
    std::string reason = e.what();
    // Cuts at the first ": ", which follows the library's position; later colons in the reason are
    // kept.
    if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    return "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

}  // namespace

std::string_view PieceTypeName(PieceType type) {
    for (const TypeEntry& e : kTypes)
        if (e.type == type) return e.word;
    return "?";
}

std::optional<LevelFile> LevelFile::Parse(std::string_view text, std::string file, std::string* problem,
                                          std::string_view expectedID) {
    // Stands in when the caller wants no text, so the code below can write through `problem`
    // without checking it.
    std::string scratch;
    if (!problem) problem = &scratch;
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        *problem = ParseErrorText(text, e);
        return std::nullopt;
    }
    try {
        LevelFile level = ReadLevel(root);
        if (!expectedID.empty() && level.levelID != expectedID) {
            *problem = "levelID \"" + level.levelID + "\" does not match the file name \"" + std::string(expectedID) +
                       ".json\"";
            return std::nullopt;
        }
        // Set only once the level has passed its checks. `problem` is left untouched on success,
        // so the returned optional, not the text, tells the outcome.
        level.file = std::move(file);
        return level;
    } catch (const Problem& p) {
        *problem = p.what;
    } catch (const json::exception& e) {
        *problem = std::string("unreadable value: ") + e.what();
    }
    return std::nullopt;
}

std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& path, std::string* problem) {
    std::string scratch;
    if (!problem) problem = &scratch;
    std::string text = ReadText(path, problem);
    // ReadText signals failure only through the text, so `problem` must be empty on entry: words
    // left from an earlier call would read as a failure. LoadAll uses a fresh string for each
    // file.
    if (!problem->empty()) return std::nullopt;
    // The stem drops folder and extension, so "levels/L1.json" must hold the levelID "L1", with
    // the same case.
    return Parse(text, path.string(), problem, path.stem().string());
}

std::string LevelFile::ProblemLine(const std::string& file, const std::string& problem) {
    return "Level file " + file + ": " + problem + " (level skipped)";
}

// Works in two steps: settle the list of paths, then load them one by one. A fault in the catalog
// or in a single file is reported and passed over, so the result may be shorter than the list, or
// empty.
std::vector<LevelFile> LevelFile::LoadAll(const std::filesystem::path& levelsDir, std::vector<std::string>* problems) {
    auto report = [&](const std::string& line) {
        Log::Error(line);
        if (problems) problems->push_back(line);
    };

    std::vector<std::filesystem::path> files;
    const std::filesystem::path catalogPath = levelsDir / "catalog.json";
    std::string problem;
    std::string text = ReadText(catalogPath, &problem);
    if (problem.empty()) {
        try {
            json catalog = json::parse(text);
            const json& list = catalog.at("levels");
            if (!list.is_array()) problem = "field \"levels\" must be an array of file names";
            for (const json& name : list) {
                if (!name.is_string()) {
                    problem = "field \"levels\" must be an array of file names";
                    files.clear();
                    break;
                }
                files.push_back(levelsDir / name.get<std::string>());
            }
        } catch (const json::parse_error& e) {
            problem = ParseErrorText(text, e);
        } catch (const json::exception&) {
            // Reached when at() finds no "levels" key or when the catalog's top value is not an
            // object.
            problem = "missing field \"levels\"";
        }
    }
    if (!problem.empty()) {
        // Without a usable catalog the game still finds the levels by their file names.
        report("Level catalog " + catalogPath.string() + ": " + problem + " (reading every level file in " +
               levelsDir.string() + ")");
        // Drops names already collected from the catalog, so the folder scan does not add them a
        // second time.
        files.clear();
        std::error_code ec;
        // With the error code given, a folder that cannot be opened yields no entries instead of
        // throwing, and the result is then an empty list.
        for (const auto& entry : std::filesystem::directory_iterator(levelsDir, ec))
            if (entry.path().extension() == ".json" && entry.path().filename() != "catalog.json")
                files.push_back(entry.path());
        // Directory order is unspecified, so sorting keeps the level order stable between runs. It
        // compares text, not numbers: "level10.json" comes before "level2.json".
        std::sort(files.begin(), files.end());
    }

    std::vector<LevelFile> levels;
    std::set<std::string> seen;
    for (const auto& path : files) {
        std::string why;
        std::optional<LevelFile> level = Load(path, &why);
        if (!level) {
            report(ProblemLine(path.string(), why));
            continue;
        }
        // Load has already tied each levelID to its file name, so a repeated ID means the same
        // file name came up again. The first one is kept.
        if (!seen.insert(level->levelID).second) {
            report(ProblemLine(path.string(), "listed twice in the catalog"));
            continue;
        }
        levels.push_back(std::move(*level));
    }
    return levels;
}

// The pointers refer to elements of `pieces`, so they go stale when that vector grows or the level
// is destroyed. An empty result means the level has no piece of the type, which ReadLevel relies
// on for its finish check.
std::vector<const LevelPiece*> LevelFile::PiecesOf(PieceType type) const {
    std::vector<const LevelPiece*> out;
    for (const LevelPiece& p : pieces)
        if (p.type == type) out.push_back(&p);
    return out;
}
