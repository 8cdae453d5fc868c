#pragma once
// One authored level as read from content/levels/<levelID>.json, and the loader
// that reads the catalog and every level file it lists. Every field is explained
// in content/levels/catalog.json ("fields"). A file that does not load gives one
// log line naming the file and the problem, and only that level is skipped.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/Autopilot.h"

// The kinds of course piece a level file may hold.
enum class PieceType {
    Platform,    // solid box to drive on
    Ramp,        // solid wedge rising towards its +Z end
    Booster,     // booster pad: a thin slab with a trigger volume above it
    JumpRamp,    // wedge with a trigger, a flight arc and a side camera place
    CheckPoint,  // trigger that moves the respawn point; chained in file order
    FallZone,    // trigger that spends a respawn chance
    Finish,      // finish line trigger with its dance-ending delay
    ParkingBay,  // where the car must stand still and aligned
    BrakeZone,   // invisible trigger that makes a fast car shed speed
    Water,       // trigger volume that splashes
    Scenery,     // solid scenery that can break or fall
    SetPiece,    // scripted scenery (a plane that flies a path and crashes)
    Decoration,  // looks only (optionally solid), may belong to an environment group
};

// The file's word for a piece type ("platform", "jumpRamp", ...).
std::string_view PieceTypeName(PieceType type);

// One course piece. Pose and size are in the level root's space; only the fields
// of the piece's type are read from the file (the others keep their defaults).
struct LevelPiece {
    PieceType type = PieceType::Platform;
    std::string name;             // unique within the level; "<type>_<index>" when not given
    Vector3 position;             // centre of the piece's box
    Vector3 rotation;             // Euler angles in degrees
    Vector3 size{1, 1, 1};        // box (or wedge) extent along the piece's own axes
    Color colour{0.6f, 0.6f, 0.6f, 1.f};
    bool hasColour = false;       // false: the builder's colour for the type
    float friction = -1.f;        // platform, ramp: < 0 keeps the collider default

    // booster
    float force = 0.f;            // push along the car's forward axis
    bool fixRotate = false;       // snap the car to the pad's heading

    // jumpRamp
    float minSpeed = 40.f;        // km/h below which the car just drives off
    std::vector<Vector3> arc;     // flight arc markers, first at the lip
    float arcSpeed = 1.f;         // speed the arc is flown at

    // jumpRamp (side camera), finish (finish camera), parkingBay (finish camera place)
    std::optional<Vector3> camera;

    // finish
    float delay = 6.f;            // seconds of dance before the level completes

    // parkingBay
    float angleRange = 20.f;      // allowed yaw error each side, degrees
    float maxDistance = 3.f;      // allowed distance from the bay's centre, metres

    // scenery, decoration
    std::string shape = "box";    // "box", "cylinder", "cone" or "sphere"
    // scenery: "board" (loosened by explosions), "destructible" (breaks when hit),
    // "loose" (starts to fall when the car touches it)
    std::string behaviour = "board";
    // decoration: environment group ("City", "Space", "Mountain", "Mountan2",
    // "OtherPorps"); empty: always shown
    std::string group;
    bool solid = false;           // decoration: has a solid collider

    // setPiece
    std::string kind;             // "crashingPlane"
    std::vector<Vector3> path;    // flight path
    float duration = 8.f;         // seconds to fly it
};

// One waypoint of the distance bar's path.
struct DistanceWaypoint {
    Vector3 position;
    bool point = true;            // carries a DistancePoint trigger
    bool starter = false;         // the point that starts the bar
    Vector3 size{24, 10, 2};      // trigger volume, facing the next waypoint
};

// Hints for the scene that shows the level; the level itself builds no sky.
struct LevelEnvironment {
    std::optional<float> groundHeight;  // a wide ground plane at this height (looks only)
    std::optional<float> fogStart;
    std::optional<float> fogEnd;
};

struct LevelFile {
    // --- Identity --------------------------------------------------------------------
    std::string file;             // path it was read from (or the name given to Parse)
    std::string Name;
    std::string levelID;
    int time = 0;                 // time allowance in seconds (levels are untimed)
    int reward = 0;               // coins paid on completion
    int skyBoxIndex = 0;
    int totalChances = 3;         // falls before the respawn offer

    // --- Course ----------------------------------------------------------------------
    LevelEnvironment environment;
    Vector3 startPosition;
    Vector3 startRotation;        // Euler degrees
    std::vector<LevelPiece> pieces;
    std::vector<DistanceWaypoint> distancePath;
    std::vector<DrivingLinePoint> drivingLine;

    // --- Reading ---------------------------------------------------------------------
    // Parses one level. On failure returns nothing and puts the problem (without
    // the file name) in `problem`. A non-empty `expectedID` must match levelID.
    static std::optional<LevelFile> Parse(std::string_view text, std::string file, std::string* problem,
                                          std::string_view expectedID = {});
    // Reads and parses one file; its levelID must match the file name.
    static std::optional<LevelFile> Load(const std::filesystem::path& path, std::string* problem);
    // Every level listed by `levelsDir`/catalog.json, in catalog order. Each file
    // that does not load logs one error line (see ProblemLine) and is skipped; the
    // lines are also appended to `problems` when given. An unreadable catalog is
    // reported the same way and the folder's *.json files are read instead.
    static std::vector<LevelFile> LoadAll(const std::filesystem::path& levelsDir,
                                          std::vector<std::string>* problems = nullptr);
    // The one line a file that does not load gives.
    static std::string ProblemLine(const std::string& file, const std::string& problem);

    // --- Lookups ---------------------------------------------------------------------
    // Pieces of one type, in file order.
    std::vector<const LevelPiece*> PiecesOf(PieceType type) const;
};
