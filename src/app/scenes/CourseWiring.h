#pragma once
// Puts the level-play components on a built course: the respawn-chance and
// distance managers on the level root (one per level, so only the played level's
// pair ever wakes and registers), the checkpoint chain, fall zones, finish lines
// and the distance bar's waypoints.
#include "app/level/CourseBuilder.h"

class Slider;

void WireCourse(const LevelFile& level, const BuiltCourse& course, Slider* distanceBar);
