/*
 * Expands the shared function list into one lookup per entry; the first null result is logged and
 * stops loading, leaving later pointers untouched.
 */
#include "engine/render/GlApi.h"

#include <string>

#include "engine/core/Log.h"

bool GlApi::Load(void* (*getProc)(const char*)) {
// For Clear, the stringized name joins "gl" to request "glClear".
#define STUNTYARD_GL_LOAD(fn, type)                                        \
    fn = reinterpret_cast<type>(getProc("gl" #fn));                        \
    if (!fn) {                                                             \
        Log::Error(std::string("OpenGL entry point missing: gl") + #fn);   \
        return false;                                                      \
    }
    STUNTYARD_GL_FUNCTIONS(STUNTYARD_GL_LOAD)
#undef STUNTYARD_GL_LOAD
    return true;
}
