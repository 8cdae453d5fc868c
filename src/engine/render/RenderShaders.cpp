/*
 * Holds the GLSL text that the renderer compiles into six programs at start-up. Meshes and
 * billboards are lit, coloured and fogged into the scene image, the sky fills what is left, the
 * composite scales that image to the output, and the UI is drawn on top. The fog code is a macro
 * because GLSL has no include: it is pasted in after the #version line, which has to come first.
 * Uniform names and attribute locations are a contract with the C++ side, where a misspelt name is
 * silently ignored.
 */
#include "engine/render/RenderShaders.h"

namespace RenderShaders {

// Fog shared by the mesh and billboard programs: returns how much of the surface survives.
#define FOG_GLSL                                                                    \
    "uniform int uFogMode;\n" /* 0 off, 1 linear, 2 exp, 3 exp2 */                  \
    "uniform vec3 uFogParams;\n" /* density, start, end */                          \
    "uniform vec3 uFogColor;\n" /* linear */                                        \
    "float FogFactor(float d) {\n"                                                  \
    "    if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);\n" \
    "    if (uFogMode == 2) return exp(-uFogParams.x * d);\n"                       \
    "    if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }\n" \
    "    return 1.0;\n"                                                             \
    "}\n"

// Places a mesh vertex in the world and then in clip space, keeping the world position for
// lighting, fog and shadows. uTexST holds the texture scale in xy and the offset in zw: with scale
// 2 and offset 0.5, u = 0.25 becomes 1.0. The normal may leave here with any length; the fragment
// shader normalises it.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUV = aUV * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * wp;
}
)";

// Lights in linear space and converts to sRGB at the end. Ambient blends by the normal's y: 1
// gives sky, 0 equator, -1 ground. Shadow lookups outside the map count as lit, so the map's
// border shows no dark edge, and faces turned from the light skip the lookup. Gloss raises the
// highlight exponent from 12 to 160 and also scales its strength, so gloss 0 has no highlight.
// Unlit surfaces skip all this but still get emission and fog. Emission is added before fog, so
// distant glowing things fade too.
const char* const kMeshFragment = "#version 330 core\n" FOG_GLSL R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;       // linear, already switched by the keyword
uniform int uLit;
uniform int uShadowMode;      // 0 none, 1 hard, 2 soft
uniform mat4 uLightViewProj;
uniform float uShadowTexel;   // world metres per shadow texel
uniform float uShadowStrength;
uniform vec3 uLightDir;       // direction the light travels
uniform vec3 uLightColor;     // linear, × intensity
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uCameraPos;
uniform float uGloss;
uniform int uDoubleSided;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float ShadowAt(vec3 n, float ndl) {
    if (uShadowMode == 0) return 1.0;
    // Normal offset plus a slope bias keep lit faces free of acne without detaching shadows.
    vec3 p = vWorldPos + n * uShadowTexel * 1.5;
    vec4 sp = uLightViewProj * vec4(p, 1.0);
    vec3 c = sp.xyz / sp.w * 0.5 + 0.5;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0015 * (1.0 - ndl);
    c.z -= bias;
    if (uShadowMode == 1) return texture(uShadowMap, c);
    // Four bilinear compares (each already a 2×2 filter) give a soft 4×4 footprint.
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = texture(uShadowMap, vec3(c.xy + vec2(-0.75, -0.75) * texel, c.z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(0.75, -0.75) * texel, c.z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(-0.75, 0.75) * texel, c.z));
    sum += texture(uShadowMap, vec3(c.xy + vec2(0.75, 0.75) * texel, c.z));
    return sum * 0.25;
}

void main() {
    vec4 tex = texture(uMainTex, vUV);
    vec4 base = tex * uColor * vColor;
    vec3 albedo = ToLinear(base.rgb);
    vec3 n = normalize(vNormal);
    if (uDoubleSided == 1 && !gl_FrontFacing) n = -n;
    vec3 color;
    if (uLit == 1) {
        float up = n.y;
        vec3 ambient = up >= 0.0 ? mix(uAmbEquator, uAmbSky, up) : mix(uAmbEquator, uAmbGround, -up);
        vec3 toLight = -uLightDir;
        float ndl = dot(n, toLight);
        float lit = max(ndl, 0.0);
        float shadow = lit > 0.0 ? ShadowAt(n, ndl) : 1.0;
        shadow = mix(1.0, shadow, uShadowStrength);
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(toLight + v);
        float spec = pow(max(dot(n, h), 0.0), mix(12.0, 160.0, uGloss)) * uGloss * step(0.0, ndl);
        // A soft back rim from the sky keeps silhouettes readable against dark ground.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        color = albedo * (ambient + uLightColor * lit * shadow) + uLightColor * spec * shadow * 0.6 + uAmbSky * rim * albedo;
    } else {
        color = albedo;
    }
    color += uEmission;
    float fog = FogFactor(length(vWorldPos - uCameraPos));
    color = mix(uFogColor, color, fog);
    fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
}
)";

// Reads only location 0, the position in the mesh vertex layout, so the shadow pass can draw the
// same vertex arrays as the main pass.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the rasteriser writes depth by itself and the shadow target has no colour.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Builds the corners from gl_VertexID: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), a triangle
// whose middle covers the whole screen. Setting z equal to w puts it at depth 1.0, the far plane,
// so the sky passes a less-or-equal test only where nothing nearer was drawn.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the screen, no vertex buffer needed.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction by unprojecting a point on the far plane, then layers
// gradient, haze, nebula, stars, clouds and sun in that order. With exponent 0.6, a direction with
// y = 0.5 is about 66% of the way from horizon to top colour. Stars live in cells of the direction
// scaled by 180; at density 1 roughly 12% of cells hold one. The sun uses the unrotated direction,
// so uRotation turns stars, clouds and nebula but leaves the sun where the light is.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform float uRotation;      // degrees about Y
uniform vec3 uTop;            // linear colours
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunColor;
uniform vec3 uSunDir;         // towards the sun, world space
uniform float uSunSize;       // angular radius in degrees
uniform float uExponent;
uniform float uStars;         // 0..1 density
uniform float uClouds;        // 0..1 cover
uniform vec3 uCloudColor;
uniform float uNebula;        // 0..1
uniform vec3 uNebulaColorA;
uniform vec3 uNebulaColorB;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise2(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash2(i), Hash2(i + vec2(1, 0)), u.x), mix(Hash2(i + vec2(0, 1)), Hash2(i + vec2(1, 1)), u.x), u.y);
}
float Fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) { s += a * Noise2(p); p = p * 2.03 + vec2(17.1, 3.7); a *= 0.5; }
    return s;
}

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float sunDot = dot(dir, normalize(uSunDir));
    float r = radians(uRotation);
    // Rotating the sky turns what hangs in it (stars, clouds, nebula) about the vertical axis.
    vec3 rd = vec3(cos(r) * dir.x - sin(r) * dir.z, dir.y, sin(r) * dir.x + cos(r) * dir.z);
    float y = dir.y;

    vec3 col;
    if (y >= 0.0) col = mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), uExponent));
    else col = mix(uHorizon, uBottom, clamp(pow(-y, 0.45) * 1.6, 0.0, 1.0));
    // Bright haze hugging the horizon.
    col += uHorizon * 0.18 * exp(-abs(y) * 14.0);

    if (uNebula > 0.0) {
        vec2 q = vec2(atan(rd.z, rd.x) * 1.6, rd.y * 3.0);
        float n = Fbm(q * 1.3 + vec2(3.0, 1.0));
        float band = exp(-pow((rd.y - 0.25 * sin(atan(rd.z, rd.x) * 1.0)) * 2.2, 2.0));
        float k = smoothstep(0.35, 0.85, n) * band * uNebula;
        col += mix(uNebulaColorA, uNebulaColorB, smoothstep(0.3, 0.8, Fbm(q * 2.1))) * k;
    }

    if (uStars > 0.0) {
        vec3 p = rd * 180.0;
        vec3 cell = floor(p);
        float h = Hash(cell);
        if (h > 1.0 - 0.12 * uStars) {
            vec3 star = cell + 0.5 + (vec3(Hash(cell + 1.3), Hash(cell + 2.9), Hash(cell + 5.1)) - 0.5) * 0.6;
            float d = length(p - star);
            float b = smoothstep(0.5, 0.0, d) * (0.4 + 0.6 * fract(h * 97.0));
            col += vec3(0.85, 0.9, 1.0) * b * smoothstep(-0.05, 0.15, y);
        }
    }

    if (uClouds > 0.0 && y > 0.0) {
        vec2 uv = rd.xz / (rd.y + 0.12) * 1.3;
        float c = Fbm(uv + vec2(7.0, 2.0));
        float cover = smoothstep(1.0 - uClouds * 0.9, 1.05 - uClouds * 0.55, c);
        float fade = smoothstep(0.0, 0.18, y);
        float lightSide = 0.75 + 0.25 * max(sunDot, 0.0);
        col = mix(col, uCloudColor * lightSide, cover * fade * 0.85);
    }

    // The sun: a crisp disc inside a wide warm glow.
    float size = cos(radians(max(uSunSize, 0.01)));
    float disc = smoothstep(size - 0.00025, size + 0.00025, sunDot);
    float glow = pow(max(sunDot, 0.0), 350.0) * 0.5 + pow(max(sunDot, 0.0), 12.0) * 0.18;
    col += uSunColor * (disc * 4.0 + glow);

    fragColor = vec4(pow(clamp(col, 0.0, 1.0), vec3(1.0 / 2.2)), 1.0);
}
)";

// Takes corners already in world space, so there is no model matrix. Location 1, the normal in the
// mesh layout, is skipped.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUV = aUV;
    vColor = aColor;
    vWorldPos = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Shapes each quad from its UVs, so no texture is needed; the soft dot and blob reach zero at the
// quad's inscribed circle, which hides the corners. Additive output is already multiplied by
// alpha, shape and fog, and must be blended with ONE, ONE: fog dims it towards black, because
// adding the fog colour would brighten the haze. The other branch mixes fog in linear space and
// leaves alpha to the blend stage.
const char* const kBillboardFragment = "#version 330 core\n" FOG_GLSL R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPos;
uniform int uLook;        // 0 soft dot, 1 flake, 2 streak, 3 blob shadow
uniform int uAdditive;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec2 p = vUV * 2.0 - 1.0;
    float a;
    if (uLook == 1) a = 1.0;                                                      // paper flake
    else if (uLook == 2) a = (1.0 - smoothstep(0.2, 1.0, abs(p.x))) * (1.0 - smoothstep(0.6, 1.0, abs(p.y)));
    else if (uLook == 3) a = 1.0 - smoothstep(0.25, 1.0, length(p));             // blob shadow
    else { float d = length(p); a = exp(-d * d * 3.5) * (1.0 - smoothstep(0.8, 1.0, d)); }
    vec4 c = vColor;
    float fog = FogFactor(length(vWorldPos - uCameraPos));
    if (uAdditive == 1) {
        fragColor = vec4(c.rgb * c.a * a * fog, 1.0);
    } else {
        vec3 rgb = pow(c.rgb, vec3(2.2));
        rgb = mix(uFogColor, rgb, fog);
        fragColor = vec4(pow(rgb, vec3(1.0 / 2.2)), c.a * a);
    }
}
)";

// Samples the scene at output size, smooths edges if asked and darkens the corners. Smoothing
// starts only where local contrast reaches the larger of 0.04 and 12% of the brightest neighbour,
// so a white edge needs 0.12. The wider blend b is dropped for a when its brightness leaves the
// local range, a sign that it crossed another edge.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vNdc;
uniform sampler2D uScene;
uniform float uVignette;
uniform int uSmoothEdges;   // on when the scene was not multisampled
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// Edge smoothing in one pass: find the local edge direction from the four diagonal
// neighbours and blend along it, leaving flat areas untouched.
vec3 SmoothEdges(vec2 uv) {
    vec2 px = 1.0 / vec2(textureSize(uScene, 0));
    vec3 m = texture(uScene, uv).rgb;
    float lm = Luma(m);
    float nw = Luma(texture(uScene, uv + vec2(-1.0, 1.0) * px).rgb);
    float ne = Luma(texture(uScene, uv + vec2(1.0, 1.0) * px).rgb);
    float sw = Luma(texture(uScene, uv + vec2(-1.0, -1.0) * px).rgb);
    float se = Luma(texture(uScene, uv + vec2(1.0, -1.0) * px).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) return m;
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * px;
    vec3 a = 0.5 * (texture(uScene, uv - dir * (1.0 / 6.0)).rgb + texture(uScene, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    return (lb < lo || lb > hi) ? a : b;
}

void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = uSmoothEdges == 1 ? SmoothEdges(uv) : texture(uScene, uv).rgb;
    float v = 1.0 - uVignette * dot(vNdc * 0.75, vNdc * 0.75);
    fragColor = vec4(c * v, 1.0);
}
)";

// Maps pixels to clip space and flips y, since clip space points up: on a 1920x1080 screen, pixel
// (480, 270) becomes (-0.5, 0.5).
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// No colour conversion takes place, so sRGB textures and tints reach the screen as they are; a
// white texture leaves the plain vertex colour.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

#undef FOG_GLSL
}  // namespace RenderShaders
