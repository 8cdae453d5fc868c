/*
 * Attaches gameplay components to the objects of an already built course. Managers go on the level
 * root, then checkpoints, fall zones, finish lines and waypoints get theirs, with extra values
 * read from the level file. Built objects and file entries are matched by index, so both lists
 * must keep the same order.
 */
#include "app/scenes/CourseWiring.h"

#include "engine/ui/Slider.h"
#include "game/level/CheckPointCollider.h"
#include "game/level/CheckPointController.h"
#include "game/level/CheckPointManager.h"
#include "game/level/DistanceManager.h"
#include "game/level/DistancePoint.h"
#include "game/level/FinishTrigger.h"

void WireCourse(const LevelFile& level, const BuiltCourse& course, Slider* distanceBar) {
    BuildScope build;
    GameObject* root = course.data.Obj.get();
    if (!root) return;

    auto* chances = root->AddComponent<CheckPointManager>();
    chances->totalChances = course.totalChances;
    auto* distance = root->AddComponent<DistanceManager>();
    distance->WayPoint = course.wayPointPositions;
    distance->distanceBar = distanceBar;

    for (size_t i = 0; i < course.checkPoints.size(); ++i) {
        auto* cp = course.checkPoints[i]->AddComponent<CheckPointController>();
        // Each checkpoint points to the following one: with three, 0 leads to 1 and 1 to 2, while
        // the last gets no successor.
        if (i + 1 < course.checkPoints.size()) cp->NextCheckPoint = course.checkPoints[i + 1];
    }
    for (const auto& zone : course.fallZones) zone->AddComponent<CheckPointCollider>();

    const auto finishes = level.PiecesOf(PieceType::Finish);
    for (size_t i = 0; i < course.finishLines.size(); ++i) {
        GameObject* line = course.finishLines[i].get();
        auto* finish = line->AddComponent<FinishTrigger>();
        // A line without a matching finish piece keeps the component's own Delay.
        if (i < finishes.size()) finish->Delay = finishes[i]->delay;
        if (Transform* cam = line->transform()->Find("FinishCamera")) finish->finishCamera = cam->gameObject();
    }

    if (GameObject* points = course.wayPoints.get()) {
        const int n = points->transform()->childCount();
        for (int i = 0; i < n && i < static_cast<int>(level.distancePath.size()); ++i) {
            if (!level.distancePath[i].point) continue;
            auto* p = points->transform()->GetChild(i)->gameObject()->AddComponent<DistancePoint>();
            // The number is the index in the path, not a running count: if entry 1 has no point,
            // the components are numbered 0 and 2.
            p->indexNumber = i;
            p->isStarter = level.distancePath[i].starter;
        }
    }
}
