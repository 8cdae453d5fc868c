/*
 * Creates the single RenderWorld on first use and returns it.
 */
#include "engine/render/RenderWorld.h"

RenderWorld& RenderWorld::Instance() {
    static RenderWorld world;
    return world;
}
