/*
 * Ignores env; the cast only marks the parameter as deliberately unused.
 */
#include "game/progress/LevelProperties.h"

void LevelProperties::SetUpEnv(int env) { (void)env; }
