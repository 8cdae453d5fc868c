#pragma once
// GLSL sources of the renderer's programs (OpenGL 3.3 core). Colours arrive in
// sRGB; lighting is done in linear light and each program writes sRGB again.
namespace RenderShaders {
// Meshes: flat-shaded, hemispheric ambient, sun with shadow map, fog, emission.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, for the sun's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The gradient sky with sun, clouds, stars and nebula, drawn from the view ray.
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
// Billboards (particles, blob shadows) with per-vertex colour.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
// Scales the 3D image up to the screen with a gentle vignette.
extern const char* const kCompositeFragment;
// UI quads in pixel coordinates (origin top-left), textured and tinted.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
}  // namespace RenderShaders
