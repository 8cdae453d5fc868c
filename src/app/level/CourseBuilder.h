#pragma once
// Turns a parsed level file into its object tree: a root object (the level's
// `Obj`) with one child per course piece carrying its colliders, renderers and
// game components, a "StartingPosition" marker, the distance bar's "WayPoints"
// and the environment decoration groups. The gameplay scene builder calls Build
// once per level file and puts the returned LevelData in its level list.
//
// Tree of a built level (names are what tests and the scene look up):
//   <levelID>                   root; LevelProperties with its five groups
//     StartingPosition          start pose of the character rig and first respawn point
//     <piece name> ...          one per piece, in file order (see CourseBuilder.cpp)
//     WayPoints/WayPoint_<i>    the distance path; points carry a trigger
//     City, Space, Mountain, Mountan2, OtherPorps   decoration groups
//     Ground                    looks-only ground plane (when the file asks for one)
#include <vector>

#include "app/level/LevelFile.h"
#include "engine/Engine.h"
#include "game/level/Autopilot.h"
#include "game/progress/LevelData.h"

struct CourseBuildOptions {
    // The root is made a child of `parent` (level coordinates are then local to it).
    Transform* parent = nullptr;
    // false builds the root hidden: nothing of it joins physics or wakes until the
    // scene shows it, which is how a scene holding every level keeps only one live.
    bool active = true;
};

// What a build hands back: the level record and the pieces the scene and tests reach.
struct BuiltCourse {
    // Name, levelID, Time, RewardCash, skyBoxIndex, Obj (the root), StartingPosition.
    LevelData data;
    // The autopilot's line, in world space.
    std::vector<DrivingLinePoint> drivingLine;
    // Falls before the respawn offer (CheckPointManager.totalChances).
    int totalChances = 3;
    LevelEnvironment environment;

    // --- Pieces ---------------------------------------------------------------------
    // Every piece's object, index = position in the file's "pieces".
    std::vector<Ref<GameObject>> pieces;
    // Checkpoints in chain order (only the first starts shown).
    std::vector<Ref<GameObject>> checkPoints;
    std::vector<Ref<GameObject>> fallZones;
    // Finish lines, in file order (empty for a parking level).
    std::vector<Ref<GameObject>> finishLines;
    std::vector<Ref<GameObject>> parkingBays;
    // The distance path's root; its children are the waypoints in order.
    Ref<GameObject> wayPoints;
    // Waypoint positions in world space, in order (what the distance bar measures).
    std::vector<Vector3> wayPointPositions;
};

class CourseBuilder {
public:
    // --- Building ---------------------------------------------------------------------
    // Builds the level's tree inside a build, so every component sees its fields
    // set when it wakes (at once, or when an enclosing build ends).
    static BuiltCourse Build(const LevelFile& level, const CourseBuildOptions& options = {});
};
