/*
 * Draws a frame with OpenGL from the lists in RenderWorld and the values in RenderSettings and
 * QualitySettings. With a camera, RenderFrame culls and sorts the meshes, renders the sun's shadow
 * map, draws the scene into an offscreen target, scales that into a final image, adds the UI and
 * copies the result to the window. Without a camera only the UI is drawn, over black. Impl owns
 * the GL objects and caches uploaded meshes and textures by version. The passes share GL state, so
 * their order and the state each one restores matter. ReadPixels and SaveScreenshot read the kept
 * final image.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIDraw.h"

// stb_image_write compiled here with static linkage: no clash with any other user of it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

// Set only once initialisation has succeeded, so a non-null value means a renderer that can draw.
Renderer* Renderer::instance_ = nullptr;

namespace {

// How far from the camera the sun's shadow map reaches, in metres.
constexpr float kShadowDistance = 70.f;
// Strength handed to the composite shader. At a screen corner it darkens by 0.22 * 1.125, leaving
// about 75% brightness; the centre is untouched.
constexpr float kVignette = 0.22f;

// Interleaved layout of a mesh vertex buffer, 36 bytes each. Upload describes it to GL through
// offsetof, and the colour bytes are read as 0..1.
struct MeshVertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// No normal here: billboards are not lit by the sun.
struct BillboardVertex {
    float pos[3];
    float uv[2];
    uint8_t color[4];
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }
// The max keeps pow from returning NaN for a negative base. The exponent matches the 2.2 in the
// shaders, so colours converted on either side agree; 0.5 becomes about 0.218.
float ToLinear(float c) { return std::pow(std::max(c, 0.f), 2.2f); }
Vector3 Linear(const Color& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

// A point p is on the inner side when Dot(n, p) + d >= 0.
struct Plane {
    Vector3 n;
    float d;
};

}  // namespace

// --- The GL side ---------------------------------------------------------------------

struct Renderer::Impl {
    GlApi gl;
    // Stays false if loading or Init fails; Render, Finish and ReadPixels then do nothing.
    bool ok = false;

    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> locations;
        GLint U(const std::string& name) {
            auto it = locations.find(name);
            if (it != locations.end()) return it->second;
            GLint loc = -1;
            return locations[name] = loc;
        }
    };
    // The mesh program is the hot path: its uniforms are looked up once.
    struct MeshUniforms {
        // Init fills this struct by position, so the order here and in that initialiser must stay
        // the same. All are GLint, so the compiler would not notice a swap.
        GLint model, normalMatrix, viewProj, texST, mainTex, shadowMap, color, emission, lit, shadowMode,
            lightViewProj, shadowTexel, shadowStrength, lightDir, lightColor, ambSky, ambEquator, ambGround,
            cameraPos, gloss, doubleSided, fogMode, fogParams, fogColor;
    };

    // A CPU rasteriser (Mesa's llvmpipe) pays for every multisample in full: more than
    // twice the frame time at 4×. There the picture stays single-sampled.
    bool softwareRasterizer = false;
    GLuint meshProgram = 0, depthProgram = 0, skyProgram = 0, billboardProgram = 0, compositeProgram = 0,
           uiProgram = 0;
    MeshUniforms mu{};
    // Bound for the full-screen triangles: a core profile refuses to draw without a vertex array,
    // even when the shader reads no attributes.
    GLuint emptyVao = 0;

    // GPU copy of one mesh. The weak pointer lets the mesh die while its copy is cached, version
    // tells when the data is stale, and used marks it as needed in the current frame.
    struct GpuMesh {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        bool used = false;
    };
    // Follows the same scheme as GpuMesh.
    struct GpuTexture {
        std::weak_ptr<Texture2D> source;
        uint64_t version = 0;
        GLuint id = 0;
        bool used = false;
    };
    // Keyed by address, which a new mesh can reuse after the old one dies; Upload therefore checks
    // source as well as the key.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture2D*, GpuTexture> textures;
    // Takes the place of a missing texture, so the shaders need no untextured branch.
    std::shared_ptr<Texture2D> white = Texture2D::White();

    // Streamed geometry (particles, blob shadows, UI).
    GLuint billboardVao = 0, billboardVbo = 0;
    // Collects quads on the CPU until DrawBillboards uploads and empties it.
    std::vector<BillboardVertex> billboardVerts;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::unordered_map<uint32_t, GLuint> uiTextures;  // UI texture key -> GL texture
    // Highest UI texture version received so far; it is sent back with each UI request.
    uint64_t uiKnownVersion = 0;
    UIDrawData uiData;

    // Render targets.
    int outW = 0, outH = 0, sceneW = 0, sceneH = 0, samples = 0;
    // Pixels go from the multisampled target, when there is one, to the scene target at scaled
    // size, and then to the final target at output size.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint sceneFbo = 0, sceneTex = 0, sceneDepth = 0;
    GLuint finalFbo = 0, finalTex = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowRes = 0;
    // True while finalTex holds a finished picture. DeleteTargets clears it, so ReadPixels cannot
    // return the contents of a freshly created texture.
    bool haveFrame = false;

    // --- Set-up -----------------------------------------------------------------------
    GLuint Compile(GLenum type, const char* src, const char* what) {
        // Yields 0 on failure after logging the driver's message, and Link tests for that.
        GLuint s = gl.CreateShader(type);
        gl.ShaderSource(s, 1, &src, nullptr);
        gl.CompileShader(s);
        GLint okv = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &okv);
        if (!okv) {
            char log[2048];
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            Log::Error(std::string("Shader ") + what + " failed to compile: " + log);
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    }

    // Also yields 0 on failure, whether in compiling or in linking.
    GLuint Link(const char* vs, const char* fs, const char* what) {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
        if (!v || !f) return 0;
        GLuint p = gl.CreateProgram();
        gl.AttachShader(p, v);
        gl.AttachShader(p, f);
        gl.LinkProgram(p);
        // GL only marks an attached shader for deletion and frees it together with the program, so
        // these ids need no further tracking.
        gl.DeleteShader(v);
        gl.DeleteShader(f);
        GLint okv = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &okv);
        if (!okv) {
            char log[2048];
            gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
            Log::Error(std::string("Shader ") + what + " failed to link: " + log);
            gl.DeleteProgram(p);
            return 0;
        }
        return p;
    }

    // Gives -1 for a name the program does not use, and GL ignores writes to location -1. A
    // uniform the compiler removed thus does no harm, but a misspelt one gives no error either.
    GLint Loc(GLuint program, const char* name) { return gl.GetUniformLocation(program, name); }

    bool Init() {
        using namespace RenderShaders;
        meshProgram = Link(kMeshVertex, kMeshFragment, "mesh");
        depthProgram = Link(kDepthVertex, kDepthFragment, "depth");
        skyProgram = Link(kFullscreenVertex, kSkyFragment, "sky");
        billboardProgram = Link(kBillboardVertex, kBillboardFragment, "billboard");
        compositeProgram = Link(kFullscreenVertex, kCompositeFragment, "composite");
        uiProgram = Link(kUiVertex, kUiFragment, "ui");
        // One missing program fails the whole set-up, so the drawing code never has to check for
        // program 0.
        if (!meshProgram || !depthProgram || !skyProgram || !billboardProgram || !compositeProgram || !uiProgram)
            return false;
        const GLuint p = meshProgram;
        mu = {Loc(p, "uModel"),        Loc(p, "uNormalMatrix"), Loc(p, "uViewProj"),     Loc(p, "uTexST"),
              Loc(p, "uMainTex"),      Loc(p, "uShadowMap"),    Loc(p, "uColor"),        Loc(p, "uEmission"),
              Loc(p, "uLit"),          Loc(p, "uShadowMode"),   Loc(p, "uLightViewProj"), Loc(p, "uShadowTexel"),
              Loc(p, "uShadowStrength"), Loc(p, "uLightDir"),   Loc(p, "uLightColor"),   Loc(p, "uAmbSky"),
              Loc(p, "uAmbEquator"),   Loc(p, "uAmbGround"),    Loc(p, "uCameraPos"),    Loc(p, "uGloss"),
              Loc(p, "uDoubleSided"),  Loc(p, "uFogMode"),      Loc(p, "uFogParams"),    Loc(p, "uFogColor")};
        gl.GenVertexArrays(1, &emptyVao);

        gl.GenVertexArrays(1, &billboardVao);
        gl.GenBuffers(1, &billboardVbo);
        // The vertex array remembers both the attribute layout and the buffer it reads from.
        // DrawBillboards can therefore refill the buffer without describing it again. Locations 0,
        // 2 and 3 match kBillboardVertex.
        gl.BindVertexArray(billboardVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                               reinterpret_cast<void*>(offsetof(BillboardVertex, pos)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardVertex),
                               reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BillboardVertex),
                               reinterpret_cast<void*>(offsetof(BillboardVertex, color)));

        // Only the names are made here; DrawUI describes the layout when it has data.
        gl.GenVertexArrays(1, &uiVao);
        gl.GenBuffers(1, &uiVbo);
        gl.GenBuffers(1, &uiIbo);
        gl.BindVertexArray(0);
        // GL keeps an error flag until it is read, so one check covers the calls above.
        return gl.GetError() == GL_NO_ERROR;
    }

    // GL ignores the name 0 when deleting, so targets that were never made need no test. Zeroing
    // the names makes a second call harmless and forces EnsureTargets to rebuild.
    void DeleteTargets() {
        GLuint fbos[] = {msFbo, sceneFbo, finalFbo};
        gl.DeleteFramebuffers(3, fbos);
        GLuint rbs[] = {msColor, msDepth, sceneDepth};
        gl.DeleteRenderbuffers(3, rbs);
        GLuint texs[] = {sceneTex, finalTex};
        gl.DeleteTextures(2, texs);
        msFbo = msColor = msDepth = sceneFbo = sceneTex = sceneDepth = finalFbo = finalTex = 0;
        haveFrame = false;
    }

    // Needs the GL context to be still current, since it deletes GL objects.
    ~Impl() {
        // Without loaded entry points nothing was created, and the calls below would go through
        // null pointers.
        if (!gl.DeleteBuffers) return;
        DeleteTargets();
        for (auto& [k, m] : meshes) FreeMesh(m);
        for (auto& [k, t] : textures) gl.DeleteTextures(1, &t.id);
        for (auto& [k, id] : uiTextures) gl.DeleteTextures(1, &id);
        gl.DeleteFramebuffers(1, &shadowFbo);
        gl.DeleteTextures(1, &shadowTex);
        GLuint bufs[] = {billboardVbo, uiVbo, uiIbo};
        gl.DeleteBuffers(3, bufs);
        GLuint vaos[] = {emptyVao, billboardVao, uiVao};
        gl.DeleteVertexArrays(3, vaos);
        for (GLuint p : {meshProgram, depthProgram, skyProgram, billboardProgram, compositeProgram, uiProgram})
            if (p) gl.DeleteProgram(p);
    }

    // Leaves the old names in the struct, so the caller has to overwrite or erase the entry
    // straight after.
    void FreeMesh(GpuMesh& m) {
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
        gl.DeleteVertexArrays(1, &m.vao);
    }

    // Linear filtering is what smooths the scaled-down scene when the composite stretches it. The
    // min filter must be set because GL's default expects mipmaps, and a texture without them
    // would be incomplete. The texture stays bound on return.
    GLuint ColorTexture(int w, int h) {
        GLuint t = 0;
        gl.GenTextures(1, &t);
        gl.BindTexture(GL_TEXTURE_2D, t);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    // Makes the offscreen targets fit the output size, scale and sample count, and returns at once
    // when nothing changed, so it can run every frame. At 1280x720 and scale 0.6 the scene is
    // 768x432. Both sizes are kept at 1 or more, because a framebuffer attachment cannot be empty.
    bool EnsureTargets(int w, int h, float scale, int wantSamples) {
        const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
        const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
        GLint maxSamples = 0;
        gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        wantSamples = std::min(wantSamples, static_cast<int>(maxSamples));
        if (softwareRasterizer) wantSamples = 0;
        // One sample is the same as none, so 1 becomes 0 and takes the simpler path without a
        // resolve.
        if (wantSamples < 2) wantSamples = 0;
        if (finalFbo && w == outW && h == outH && sw == sceneW && sh == sceneH && wantSamples == samples) return true;
        // Old targets go before the new ones are made, so the two sets do not occupy memory
        // together.
        DeleteTargets();
        outW = w, outH = h, sceneW = sw, sceneH = sh, samples = wantSamples;

        // Has no depth buffer: the composite and the UI are drawn with the depth test off.
        gl.GenFramebuffers(1, &finalFbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, finalFbo);
        finalTex = ColorTexture(w, h);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, finalTex, 0);

        gl.GenFramebuffers(1, &sceneFbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        sceneTex = ColorTexture(sw, sh);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex, 0);
        gl.GenRenderbuffers(1, &sceneDepth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        // Zero samples here means an ordinary single-sampled depth buffer.
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, sw, sh);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        // Tests whichever framebuffer is bound, so it has to run before the next bind.
        bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

        if (samples > 0) {
            // Renderbuffers are enough here, because this target is never sampled by a shader,
            // only resolved by a blit.
            gl.GenFramebuffers(1, &msFbo);
            gl.BindFramebuffer(GL_FRAMEBUFFER, msFbo);
            gl.GenRenderbuffers(1, &msColor);
            gl.BindRenderbuffer(GL_RENDERBUFFER, msColor);
            gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sw, sh);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            gl.GenRenderbuffers(1, &msDepth);
            gl.BindRenderbuffer(GL_RENDERBUFFER, msDepth);
            gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, sw, sh);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // Fall back to no antialiasing rather than to no picture.
                Log::Warning("Multisampled render target unavailable; drawing without antialiasing");
                gl.DeleteFramebuffers(1, &msFbo);
                msFbo = 0;
                samples = 0;
            }
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, finalFbo);
        complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) Log::Error("Render targets incomplete at " + std::to_string(w) + "x" + std::to_string(h));
        return complete;
    }

    // Replaces only the texture when the resolution changes; the framebuffer object is kept and
    // gets the new texture attached.
    void EnsureShadowMap(int res) {
        if (shadowTex && res == shadowRes) return;
        if (shadowTex) gl.DeleteTextures(1, &shadowTex);
        if (!shadowFbo) gl.GenFramebuffers(1, &shadowFbo);
        shadowRes = res;
        gl.GenTextures(1, &shadowTex);
        gl.BindTexture(GL_TEXTURE_2D, shadowTex);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // Together with the compare mode below, linear filtering makes each lookup blend four
        // depth comparisons instead of four depths, which softens the edge by about a texel.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes the shader's sampler2DShadow return a comparison result: 1 where the surface's
        // depth is at or before the stored depth, meaning lit, and 0 where something nearer to the
        // sun was stored.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, and in GL 3.3 the framebuffer is incomplete while a draw
        // or read buffer names a missing one.
        gl.DrawBuffer(GL_NONE);
        gl.ReadBuffer(GL_NONE);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // --- Assets on the GPU ---------------------------------------------------------------
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        // Gives the mesh's GPU copy, creating or refreshing it when needed, or null when there is
        // nothing to draw. Calling it several times in a frame is cheap: after the first call the
        // version matches and the cached entry comes back.
        if (!mesh || mesh->triangles.empty()) return nullptr;
        GpuMesh& g = meshes[mesh.get()];
        if (g.vao && (g.source.lock() != mesh)) {  // same address, different mesh
            FreeMesh(g);
            g = {};
        }
        // Set before the early return below, so that a cached mesh also counts as used when
        // CollectGarbage runs.
        g.used = true;
        if (g.vao && g.version == mesh->version()) return &g;
        if (!g.vao) {
            gl.GenVertexArrays(1, &g.vao);
            gl.GenBuffers(1, &g.vbo);
            gl.GenBuffers(1, &g.ibo);
        }
        g.source = mesh;
        g.version = mesh->version();
        std::vector<MeshVertex> verts(mesh->vertices.size());
        for (size_t i = 0; i < verts.size(); ++i) {
            const Vector3& p = mesh->vertices[i];
            // Normals, UVs and colours may be missing or shorter than the vertex list. The gaps
            // get an up normal, UV (0, 0) and white, so every vertex is complete.
            const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
            const Vector2 t = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
            const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
            verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
        }
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
                      GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so g.vao must already be bound
        // here; the draw calls later bind only the vertex array.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(uint32_t)),
                      mesh->triangles.data(), GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, pos)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        // Unbinding keeps a later index buffer bind from changing this mesh's vertex array.
        gl.BindVertexArray(0);
        return &g;
    }

    // Binds the texture to the active unit and leaves it there, so the caller must have chosen the
    // unit.
    void UploadPixels(GLuint id, int w, int h, const uint8_t* px, bool repeat, bool bilinear, bool mips) {
        gl.BindTexture(GL_TEXTURE_2D, id);
        // Tells GL that rows follow each other with no padding.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
        // The min filter may name a mipmap mode only when the levels exist, otherwise the texture
        // is incomplete and samples as black. Magnification never uses mipmaps, so it is set once
        // above.
        if (mips) {
            gl.GenerateMipmap(GL_TEXTURE_2D);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        } else {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
        }
    }

    // Gives the GL name for a texture, uploading when the version changed and using white for
    // null. An upload binds the texture but a cache hit does not, so callers bind the result
    // themselves.
    GLuint TextureId(const std::shared_ptr<Texture2D>& tex) {
        const std::shared_ptr<Texture2D>& t = tex ? tex : white;
        GpuTexture& g = textures[t.get()];
        // The address now belongs to a different texture than the one uploaded, so the old copy is
        // dropped.
        if (g.id && g.source.lock() != t) {
            gl.DeleteTextures(1, &g.id);
            g = {};
        }
        g.used = true;
        if (g.id && g.version == t->version()) return g.id;
        if (!g.id) gl.GenTextures(1, &g.id);
        g.source = t;
        g.version = t->version();
        UploadPixels(g.id, t->width(), t->height(), t->pixels().data(), t->wrapMode == TextureWrapMode::Repeat,
                     t->filterMode == FilterMode::Bilinear, t->mipmaps);
        return g.id;
    }

    // One mesh draw: a sub-mesh of a renderer with its material.
    struct DrawItem {
        MeshRenderer* renderer;
        // Points into the meshes map. That stays valid while Upload inserts more entries, since
        // unordered_map does not move its elements, and erasing waits until CollectGarbage at the
        // end of the frame.
        GpuMesh* gpu;
        Mesh::SubMesh sub;
        Material* material;
        // Camera to the centre of the bounds; the sort key for both lists.
        float distance;
    };

    // --- One frame (Renderer.cpp, below) ---------------------------------------------------
    void RenderFrame(Renderer::FrameStats& stats);
    void DrawSky(const Material& sky, const Matrix4x4& invViewProj, const Vector3& camPos, const Vector3& sunDir,
                 Renderer::FrameStats& stats);
    void DrawMesh(const DrawItem& item, int shadowMode, Renderer::FrameStats& stats);
    void DrawBillboards(int look, bool additive, Renderer::FrameStats& stats);
    void DrawBlobShadows(const Matrix4x4& viewProj, const Vector3& camPos, int fogMode, Renderer::FrameStats& stats);
    void DrawParticles(const Matrix4x4& viewProj, const Camera& cam, int fogMode, Renderer::FrameStats& stats);
    void DrawUI(int width, int height, const Matrix4x4& viewProj, Renderer::FrameStats& stats);
    void SetBillboardUniforms(const Matrix4x4& viewProj, const Vector3& camPos, int fogMode);

    // Forgets GPU copies of meshes and textures nothing drew this frame and nobody holds.
    void CollectGarbage() {
        // An entry goes only when both conditions hold: a living mesh that is merely out of view
        // keeps its copy and needs no new upload when it returns. Survivors have used cleared,
        // ready for the next frame to set it again.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!it->second.used && it->second.source.expired()) {
                FreeMesh(it->second);
                it = meshes.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (!it->second.used && it->second.source.expired()) {
                gl.DeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }
};

// --- Frame building blocks -----------------------------------------------------------------

namespace {

// Extracts the six frustum planes from a view-projection matrix. A clip-space point is inside when
// -w <= x <= w, and likewise for y and z, so row 3 plus row 0 is the left plane, row 3 minus row 0
// the right one, and so on. The normals point inwards. It serves both the camera and the sun's
// orthographic box.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& vp) {
    auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vector4 a, Vector4 b, float s) {
        Vector3 n{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
        float d = a.w + s * b.w;
        // Dividing by the length turns Dot(n, p) + d into a distance in world units.
        const float len = n.magnitude();
        return Plane{n / len, d / len};
    };
    return {make(r3, r0, 1), make(r3, r0, -1), make(r3, r1, 1), make(r3, r1, -1), make(r3, r2, 1), make(r3, r2, -1)};
}

// Rejects a box only when it lies wholly behind one plane. r is the box's reach along the plane
// normal: with extents (1, 2, 1) and normal (0, 1, 0) it is 2, so a centre 3 behind the plane is
// out and one 1.5 behind stays. A box near a frustum corner may pass although it is out of view,
// which costs a draw but never loses a visible object.
bool Visible(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        const float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) + b.extents.z * std::fabs(p.n.z);
        if (Vector3::Dot(p.n, b.center) + p.d < -r) return false;
    }
    return true;
}

}  // namespace

// --- Renderer ------------------------------------------------------------------------------------

Renderer::Renderer(void* (*getProc)(const char*)) : impl_(std::make_unique<Impl>()) {
    // Without GL entry points Init must not run, as its first call would already fail.
    if (!impl_->gl.Load(getProc)) return;
    impl_->ok = impl_->Init();
    if (impl_->ok) {
        instance_ = this;
        // Runs before the first frame, in time for EnsureTargets, which is where the software flag
        // turns multisampling off.
        const std::string info = driverInfo();
        impl_->softwareRasterizer = info.find("llvmpipe") != std::string::npos ||
                                    info.find("softpipe") != std::string::npos;
        Log::Info("Renderer ready: " + info +
                  (impl_->softwareRasterizer ? " (software rasteriser: no multisampling)" : ""));
    } else {
        Log::Error("Renderer could not be initialised");
    }
}

// Compares first, so that destroying one renderer does not unhook another that registered after
// it.
Renderer::~Renderer() {
    if (instance_ == this) instance_ = nullptr;
}

bool Renderer::ok() const { return impl_->ok; }

// Blocks until the GPU has completed the commands issued so far.
void Renderer::Finish() {
    if (impl_->ok) impl_->gl.Finish();
}

std::string Renderer::driverInfo() const {
    // Works on a renderer whose loading failed as well, since the pointer is tested before use.
    if (!impl_->gl.GetString) return "no GL";
    auto str = [&](GLenum e) {
        const GLubyte* s = impl_->gl.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " / " + str(GL_RENDERER);
}

void Renderer::Render() {
    if (!impl_->ok) return;
    // Cleared here because the passes only add to the counters.
    stats_ = {};
    impl_->RenderFrame(stats_);
}

// Runs the passes of one frame in a fixed order: shadow map, opaque meshes, sky, blob shadows,
// transparent meshes, particles, composite, UI, copy to the window. Each pass sets the state it
// depends on, with a few exceptions noted below where it relies on what an earlier one restored.
void Renderer::Impl::RenderFrame(Renderer::FrameStats& stats_) {
    Impl& r = *this;
    const int outW = Screen::width(), outH = Screen::height();
    if (!r.EnsureTargets(outW, outH, QualitySettings::resolutionScale(), QualitySettings::antiAliasing())) return;
    stats_.sceneWidth = r.sceneW;
    stats_.sceneHeight = r.sceneH;

    Camera* cam = Camera::Rendering();
    gl.FrontFace(GL_CW);  // front faces wind clockwise in our left-handed frame
    // Clears and blits obey the scissor rectangle, so a leftover one would limit them to part of
    // the target.
    gl.Disable(GL_SCISSOR_TEST);

    if (cam) {
        // Taken from the output size, not the scene size, whose separate rounding of width and
        // height could alter the proportions slightly.
        const float aspect = static_cast<float>(outW) / static_cast<float>(outH);
        const Matrix4x4 view = cam->worldToCameraMatrix();
        const Matrix4x4 proj = cam->projectionMatrix(aspect);
        // Applied right to left: world to camera, then camera to clip space.
        const Matrix4x4 viewProj = proj * view;
        const Vector3 camPos = cam->transform()->position();
        const auto planes = FrustumPlanes(viewProj);

        // Gather what the camera sees, split into opaque and transparent work.
        std::vector<DrawItem> opaque, transparent;
        std::vector<MeshRenderer*> casters;
        for (MeshRenderer* mr : RenderWorld::Instance().renderers) {
            if (!mr->mesh()) continue;
            const Bounds b = mr->bounds();
            // Casters are gathered before the visibility test, because an object outside the view
            // can still throw its shadow into it. The limit is 105 m from the camera, measured to
            // the centre of the bounds.
            const bool castsHere = mr->castShadows && Vector3::Distance(b.center, camPos) < kShadowDistance * 1.5f;
            if (castsHere) casters.push_back(mr);
            if (!Visible(planes, b)) {
                ++stats_.culled;
                continue;
            }
            // Uploading after the culling test means that a mesh costs GPU memory only once it is
            // seen or casts a shadow.
            Impl::GpuMesh* gpu = r.Upload(mr->mesh());
            if (!gpu) continue;
            const auto& mats = mr->sharedMaterials();
            const int subs = mr->mesh()->subMeshCount();
            const float dist = (b.center - camPos).magnitude();
            for (int s = 0; s < subs; ++s) {
                // With fewer materials than sub-meshes the last one is repeated: three sub-meshes
                // and two materials use 0, 1, 1.
                Material* m = mats.empty() ? nullptr : mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
                // Sky materials belong to DrawSky; the mesh program has no code for them.
                if (!m || m->shader()->isSkybox()) continue;
                // From render queue 2500 upwards an item is blended and drawn in the later,
                // unsorted-by-depth-buffer pass; below that it is opaque.
                DrawItem item{mr, gpu, mr->mesh()->GetSubMesh(s), m, dist};
                (m->renderQueue() >= 2500 ? transparent : opaque).push_back(item);
            }
        }
        // Near to far lets the depth test skip hidden pixels; transparent goes far to near.
        std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
        std::sort(transparent.begin(), transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

        // The sun and its shadow map.
        Light* sun = Light::Main();
        // Without a sun the direction is a fixed one. The light is black in that case, so it adds
        // nothing, but the shader still gets a unit vector to compute with.
        const Vector3 lightDir = sun ? sun->direction().normalized() : Vector3{0.3f, -0.8f, 0.5f}.normalized();
        const Color lightCol = sun ? sun->color : Color::black();
        const float lightIntensity = sun ? sun->intensity : 0.f;
        int shadowMode = 0;
        Matrix4x4 lightViewProj;
        float shadowTexel = 0.f;
        // Light, intensity and quality level must all allow shadows; otherwise the mode stays 0,
        // no map is rendered and the shader treats everything as lit.
        if (sun && sun->shadows != LightShadows::None && lightIntensity > 0.f &&
            QualitySettings::shadows() != ShadowQuality::Disable) {
            // Soft shadows need both a soft light and the All quality; any other permitted pair
            // gives hard ones.
            shadowMode = (sun->shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All) ? 2 : 1;
            const int res = QualitySettings::shadowResolution();
            r.EnsureShadowMap(res);
            // The map covers 42 m around a point 28 m ahead of the camera, so it reaches from 14 m
            // behind to 70 m in front, which is kShadowDistance. Centring it on the camera would
            // spend half the texels behind the viewer.
            const float radius = kShadowDistance * 0.6f;
            Vector3 center = camPos + cam->transform()->forward() * (kShadowDistance * 0.4f);
            // Looking almost straight up or down, the usual up vector is nearly parallel to the
            // light direction and defines no rotation, so forward replaces it.
            const Vector3 up = std::fabs(lightDir.y) > 0.99f ? Vector3::forward() : Vector3::up();
            const Quaternion lightRot = Quaternion::LookRotation(lightDir, up);
            // Snap the centre to whole texels so shadow edges hold still while the camera moves.
            shadowTexel = 2.f * radius / static_cast<float>(res);
            // Works in the light's own axes, where the map's texels line up with x and y. At 2048
            // texels one is 84 / 2048 = 0.041 m, so x = 10.03 snaps to 10.008. The depth z stays
            // as it is, since moving along the light does not shift the texel grid.
            Vector3 local = Quaternion::Inverse(lightRot) * center;
            local.x = std::floor(local.x / shadowTexel) * shadowTexel;
            local.y = std::floor(local.y / shadowTexel) * shadowTexel;
            center = lightRot * local;
            // Moves the light's viewpoint 242 m back from the centre, so tall or distant casters
            // towards the sun still lie beyond the near plane. The far plane at 334 m leaves 92 m
            // behind the centre for surfaces that receive shadows.
            const float back = radius + 200.f;
            const Matrix4x4 lightView = Matrix4x4::TRS(center - lightDir * back, lightRot, Vector3::one()).inverse();
            lightViewProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, back + radius + 50.f) * lightView;

            gl.BindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
            gl.Viewport(0, 0, res, res);
            gl.ClearDepth(1.0);
            // A depth clear obeys the depth mask, which is set only further down, so this relies
            // on the previous frame having left depth writes on.
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            gl.Enable(GL_DEPTH_TEST);
            gl.DepthFunc(GL_LEQUAL);
            gl.DepthMask(GL_TRUE);
            gl.Disable(GL_BLEND);
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(GL_BACK);
            gl.Enable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depth slightly away from the sun, more on steep faces. It works
            // together with the bias in the mesh shader against surfaces shadowing themselves.
            gl.PolygonOffset(1.5f, 3.f);
            gl.UseProgram(r.depthProgram);
            gl.UniformMatrix4fv(r.Loc(r.depthProgram, "uViewProj"), 1, GL_FALSE, lightViewProj.m);
            const GLint modelLoc = r.Loc(r.depthProgram, "uModel");
            // The sun's box culls again, since a caster within 105 m of the camera can still fall
            // outside the map.
            const auto lightPlanes = FrustumPlanes(lightViewProj);
            for (MeshRenderer* mr : casters) {
                if (!Visible(lightPlanes, mr->bounds())) continue;
                const auto& mats = mr->sharedMaterials();
                // The first material decides for the whole mesh, because the shadow pass draws all
                // sub-meshes in one call. A transparent first material means no shadow.
                if (!mats.empty() && mats[0] && mats[0]->renderQueue() >= 2500) continue;
                Impl::GpuMesh* gpu = r.Upload(mr->mesh());
                if (!gpu) continue;
                gl.UniformMatrix4fv(modelLoc, 1, GL_FALSE, mr->transform()->localToWorldMatrix().m);
                gl.BindVertexArray(gpu->vao);
                gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mr->mesh()->triangles.size()), GL_UNSIGNED_INT, nullptr);
                ++stats_.drawCalls;
            }
            // Left on, the offset would also shift the meshes of the main pass.
            gl.Disable(GL_POLYGON_OFFSET_FILL);
        }

        // Main pass into the (possibly multisampled) scene target.
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.samples > 0 ? r.msFbo : r.sceneFbo);
        // The shadow pass may have set the viewport to the map's size.
        gl.Viewport(0, 0, r.sceneW, r.sceneH);
        gl.DepthMask(GL_TRUE);
        const Color bg = cam->backgroundColor;
        // Written without conversion, because the scene target holds sRGB values, as the shaders
        // write them.
        gl.ClearColor(bg.r, bg.g, bg.b, 1.f);
        gl.ClearDepth(1.0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        const bool fogOn = RenderSettings::fog();
        // Shifts the enum by one so that 0 can mean off: Linear is 1, Exponential 2,
        // ExponentialSquared 3. The order of FogMode must therefore match the shader's numbers.
        const int fogMode = fogOn ? 1 + static_cast<int>(RenderSettings::fogMode()) : 0;
        const Vector3 fogColor = Linear(RenderSettings::fogColor());

        // Opaque then transparent meshes.
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        // The uniforms set here hold for the whole frame, while DrawMesh sets those that differ
        // per item. A program keeps its uniform values when another is used, so the later passes
        // only need to select it again.
        gl.UseProgram(r.meshProgram);
        const Impl::MeshUniforms& u = r.mu;
        gl.UniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
        gl.UniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, lightViewProj.m);
        gl.Uniform1i(u.shadowMode, shadowMode);
        gl.Uniform1f(u.shadowTexel, shadowTexel);
        gl.Uniform1f(u.shadowStrength, sun ? Mathf::Clamp01(sun->shadowStrength) : 0.f);
        gl.Uniform3f(u.lightDir, lightDir.x, lightDir.y, lightDir.z);
        // Intensity scales the colour after conversion to linear light, so doubling it doubles the
        // light.
        const Vector3 lc = Linear(lightCol) * lightIntensity;
        gl.Uniform3f(u.lightColor, lc.x, lc.y, lc.z);
        const float ai = RenderSettings::ambientIntensity();
        const Vector3 sky3 = Linear(RenderSettings::ambientSkyColor()) * ai;
        const bool tri = RenderSettings::ambientMode() == AmbientMode::Trilight;
        // Flat mode copies the sky colour into all three slots; the shader's blend then gives the
        // same colour for every normal and needs no separate branch.
        const Vector3 eq3 = tri ? Linear(RenderSettings::ambientEquatorColor()) * ai : sky3;
        const Vector3 gr3 = tri ? Linear(RenderSettings::ambientGroundColor()) * ai : sky3;
        gl.Uniform3f(u.ambSky, sky3.x, sky3.y, sky3.z);
        gl.Uniform3f(u.ambEquator, eq3.x, eq3.y, eq3.z);
        gl.Uniform3f(u.ambGround, gr3.x, gr3.y, gr3.z);
        gl.Uniform3f(u.cameraPos, camPos.x, camPos.y, camPos.z);
        gl.Uniform1i(u.fogMode, fogMode);
        gl.Uniform3f(u.fogParams, RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                     RenderSettings::fogEndDistance());
        gl.Uniform3f(u.fogColor, fogColor.x, fogColor.y, fogColor.z);
        gl.Uniform1i(u.mainTex, 0);
        // Must differ from the main texture's unit even when shadows are off: GL rejects a draw
        // where samplers of different types share a unit.
        gl.Uniform1i(u.shadowMap, 1);
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, shadowMode ? r.shadowTex : 0);
        // Back to unit 0, where DrawMesh and TextureId bind the surface textures.
        gl.ActiveTexture(GL_TEXTURE0);

        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
        for (const DrawItem& item : opaque) DrawMesh(item, shadowMode, stats_);

        // The sky after the opaque meshes: it sits on the far plane, so the depth test
        // leaves only the pixels that really show sky to its (costly) shader.
        std::shared_ptr<Material> sky = RenderSettings::skybox();
        // A camera that clears to a colour, or a missing or non-sky material, leaves the
        // background colour in place.
        if (cam->clearFlags == CameraClearFlags::Skybox && sky && sky->shader()->isSkybox()) {
            // The shader wants the direction towards the sun, hence the negated light direction;
            // without a light a fixed one is used.
            DrawSky(*sky, viewProj.inverse(), camPos, sun ? -lightDir : Vector3{0.3f, 0.5f, 0.8f}.normalized(), stats_);
            gl.UseProgram(r.meshProgram);
        }

        // After the opaque meshes, so the blobs darken finished ground, and before the transparent
        // ones, which then blend over them.
        DrawBlobShadows(viewProj, camPos, fogMode, stats_);

        gl.UseProgram(r.meshProgram);
        gl.Enable(GL_BLEND);
        // Depth testing stays on, so solid objects still hide transparent ones, but with writes
        // off the transparent ones do not cut holes in each other.
        gl.DepthMask(GL_FALSE);
        for (const DrawItem& item : transparent) {
            // The alpha channel has its own factors in the normal case: over an opaque target they
            // give a + 1 * (1 - a) = 1, so the picture stays opaque however much is blended on it.
            if (item.material->shader()->blend() == BlendMode::Additive) gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
            else gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawMesh(item, shadowMode, stats_);
        }
        DrawParticles(viewProj, *cam, fogMode, stats_);
        // The clears of the next frame need depth writes on.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);

        if (r.samples > 0) {
            // Resolves the samples into the plain scene texture, which the composite can read. A
            // multisample blit requires source and destination rectangles of the same size, so
            // scaling waits for the composite.
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.msFbo);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, r.sceneFbo);
            gl.BlitFramebuffer(0, 0, r.sceneW, r.sceneH, 0, 0, r.sceneW, r.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }

        // Up to screen size, with a light vignette.
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.finalFbo);
        gl.Viewport(0, 0, r.outW, r.outH);
        gl.Disable(GL_DEPTH_TEST);
        // The full-screen triangle winds counter-clockwise, which is the back under GL_CW, so
        // culling would remove it.
        gl.Disable(GL_CULL_FACE);
        gl.UseProgram(r.compositeProgram);
        gl.Uniform1i(r.Loc(r.compositeProgram, "uScene"), 0);
        gl.Uniform1f(r.Loc(r.compositeProgram, "uVignette"), kVignette);
        gl.Uniform1i(r.Loc(r.compositeProgram, "uSmoothEdges"), r.samples > 0 ? 0 : 1);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, r.sceneTex);
        gl.BindVertexArray(r.emptyVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        // Drawn after the composite, so the UI keeps full output resolution and is neither
        // smoothed nor darkened by the vignette.
        DrawUI(outW, outH, viewProj, stats_);
    } else {
        // No camera (a menu made only of UI): black behind the canvas.
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.finalFbo);
        gl.Viewport(0, 0, r.outW, r.outH);
        gl.ClearColor(0.f, 0.f, 0.f, 1.f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        DrawUI(outW, outH, Matrix4x4::identity(), stats_);
    }

    // Onto the window's back buffer; the window presents it at the end of the frame.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.finalFbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, r.outW, r.outH, 0, 0, r.outW, r.outH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.BindVertexArray(0);
    r.haveFrame = true;
    // Comes last, when no draw item points into the caches any more.
    r.CollectGarbage();
}

// Fills the pixels left at the far plane with the sky shader, reading its look from the material's
// properties.
void Renderer::Impl::DrawSky(const Material& sky, const Matrix4x4& invViewProj, const Vector3& camPos,
                             const Vector3& sunDirDefault, Renderer::FrameStats& stats) {
    const GLuint p = skyProgram;
    gl.UseProgram(p);
    gl.Enable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth of 1.0, so a strict less-than test would reject it
    // everywhere.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    // Each property is optional; one the material lacks gets the default written at the call
    // below.
    auto color = [&](const char* prop, Color fallback) {
        return sky.HasProperty(prop) ? sky.GetColor(prop) : fallback;
    };
    auto number = [&](const char* prop, float fallback) { return sky.HasProperty(prop) ? sky.GetFloat(prop) : fallback; };
    auto setLinear = [&](const char* uniform, Color c) {
        const Vector3 l = Linear(c);
        gl.Uniform3f(Loc(p, uniform), l.x, l.y, l.z);
    };
    gl.UniformMatrix4fv(Loc(p, "uInvViewProj"), 1, GL_FALSE, invViewProj.m);
    gl.Uniform3f(Loc(p, "uCameraPos"), camPos.x, camPos.y, camPos.z);
    gl.Uniform1f(Loc(p, "uRotation"), sky.GetFloat("_Rotation"));
    setLinear("uTop", color("_TopColor", Color::Hex(0x3f7fd9)));
    setLinear("uHorizon", color("_HorizonColor", Color::Hex(0xcfe4f5)));
    setLinear("uBottom", color("_BottomColor", Color::Hex(0x8a9aa8)));
    setLinear("uSunColor", color("_SunColor", Color::Hex(0xfff1d0)));
    Vector3 sunDir = sunDirDefault;
    const Vector4 sv = sky.GetVector("_SunDirection");
    // A zero vector means that the material names no direction, and the one from the scene's light
    // stays. Testing first also avoids normalising a zero vector.
    if (sv.x != 0.f || sv.y != 0.f || sv.z != 0.f) sunDir = Vector3{sv.x, sv.y, sv.z}.normalized();
    gl.Uniform3f(Loc(p, "uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    gl.Uniform1f(Loc(p, "uSunSize"), number("_SunSize", 1.6f));
    gl.Uniform1f(Loc(p, "uExponent"), number("_Exponent", 0.6f));
    gl.Uniform1f(Loc(p, "uStars"), number("_Stars", 0.f));
    gl.Uniform1f(Loc(p, "uClouds"), number("_Clouds", 0.f));
    setLinear("uCloudColor", color("_CloudColor", Color::white()));
    gl.Uniform1f(Loc(p, "uNebula"), number("_Nebula", 0.f));
    setLinear("uNebulaColorA", color("_NebulaColorA", Color::Hex(0x6a2c91)));
    setLinear("uNebulaColorB", color("_NebulaColorB", Color::Hex(0x1f7fbf)));
    gl.BindVertexArray(emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // Restores writes for the passes and clears that follow.
    gl.DepthMask(GL_TRUE);
}

// Draws one sub-mesh. The caller must have the mesh program in use with its per-frame uniforms
// set, and must have chosen blending and depth writes; culling and the texture are set here for
// each item.
void Renderer::Impl::DrawMesh(const DrawItem& item, int shadowMode, Renderer::FrameStats& stats) {
    const MeshUniforms& u = mu;
    const Material& m = *item.material;
    const Shader& sh = *m.shader();
    const Matrix4x4& model = item.renderer->transform()->localToWorldMatrix();
    gl.UniformMatrix4fv(u.model, 1, GL_FALSE, model.m);
    // Normals take the inverse transpose, so squashed boxes still light correctly.
    const Matrix4x4 normalMatrix = model.inverse().transpose();
    gl.UniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, normalMatrix.m);
    const Color c = m.color();
    gl.Uniform4f(u.color, c.r, c.g, c.b, c.a);
    const Vector2 scale = m.GetTextureScale("_MainTex"), offset = m.GetTextureOffset("_MainTex");
    gl.Uniform4f(u.texST, scale.x, scale.y, offset.x, offset.y);
    Vector3 emission{};
    // Without the keyword the emission is sent as zero, since the uniform would otherwise keep the
    // previous item's value.
    if (m.IsKeywordEnabled("_EMISSION")) {
        const Color e = m.GetColor("_EmissionColor");
        emission = Linear(e);
    }
    gl.Uniform3f(u.emission, emission.x, emission.y, emission.z);
    gl.Uniform1i(u.lit, sh.lit() ? 1 : 0);
    gl.Uniform1f(u.gloss, Mathf::Clamp01(m.GetFloat("_Glossiness")));
    // Sent for each item because a renderer can decline shadows while the frame has them.
    gl.Uniform1i(u.shadowMode, item.renderer->receiveShadows ? shadowMode : 0);
    gl.Uniform1i(u.doubleSided, sh.doubleSided() ? 1 : 0);
    // Double-sided shaders show back faces as well, and the uniform above makes the fragment
    // shader flip the normal there, so the back is lit from its own side.
    if (sh.doubleSided()) {
        gl.Disable(GL_CULL_FACE);
    } else {
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
    }
    // Selected before TextureId, because a first upload binds its texture on the active unit.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture()));
    gl.BindVertexArray(item.gpu->vao);
    // The last argument is a byte offset into the index buffer, not a pointer: a sub-mesh starting
    // at index 300 begins at byte 1200.
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.sub.count), GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(item.sub.start) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(item.sub.count / 3);
}

// Leaves the billboard program in use, which DrawBillboards depends on when it sets its own two
// uniforms.
void Renderer::Impl::SetBillboardUniforms(const Matrix4x4& viewProj, const Vector3& camPos, int fogMode) {
    const GLuint p = billboardProgram;
    gl.UseProgram(p);
    gl.UniformMatrix4fv(Loc(p, "uViewProj"), 1, GL_FALSE, viewProj.m);
    gl.Uniform3f(Loc(p, "uCameraPos"), camPos.x, camPos.y, camPos.z);
    gl.Uniform1i(Loc(p, "uFogMode"), fogMode);
    gl.Uniform3f(Loc(p, "uFogParams"), RenderSettings::fogDensity(), RenderSettings::fogStartDistance(),
                 RenderSettings::fogEndDistance());
    const Vector3 fc = Linear(RenderSettings::fogColor());
    gl.Uniform3f(Loc(p, "uFogColor"), fc.x, fc.y, fc.z);
}

// Uploads and draws the collected quads as one batch, then empties the list. It expects
// SetBillboardUniforms to have run, and the caller to have set blending, depth writes and culling.
void Renderer::Impl::DrawBillboards(int look, bool additive, Renderer::FrameStats& stats) {
    if (billboardVerts.empty()) return;
    gl.Uniform1i(Loc(billboardProgram, "uLook"), look);
    gl.Uniform1i(Loc(billboardProgram, "uAdditive"), additive ? 1 : 0);
    // The shader has already multiplied additive colour by its alpha, so a source factor of alpha
    // would apply it twice.
    if (additive) gl.BlendFunc(GL_ONE, GL_ONE);
    else gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(billboardVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, billboardVbo);
    // Giving the buffer new storage each time lets the driver keep the old data for draws still in
    // progress instead of waiting for them.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardVerts.size() * sizeof(BillboardVertex)),
                  billboardVerts.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(billboardVerts.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(billboardVerts.size() / 3);
    // Without this the next batch would draw these quads again; clear keeps the capacity, so later
    // batches rarely allocate.
    billboardVerts.clear();
}

namespace {
// Appends two triangles, 0-1-2 and 0-2-3, so the corners must run around the quad in order, not in
// a Z. UVs run from (0, 0) at corner 0 to (1, 1) at corner 2, which the shader uses to shape the
// sprite.
void PushQuad(std::vector<BillboardVertex>& out, const Vector3 c[4], Color col) {
    const uint8_t rgba[4] = {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        BillboardVertex v{{c[k].x, c[k].y, c[k].z}, {uvs[k][0], uvs[k][1]}, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        out.push_back(v);
    }
}
}  // namespace

void Renderer::Impl::DrawBlobShadows(const Matrix4x4& viewProj, const Vector3& camPos, int fogMode,
                                     Renderer::FrameStats& stats) {
    const auto& blobs = RenderWorld::Instance().blobShadows;
    if (blobs.empty()) return;
    // All blobs go into one batch, as they share look and blending; opacity travels in the vertex
    // alpha.
    for (BlobShadow* b : blobs) {
        Vector3 corners[4];
        b->GetCorners(corners);
        PushQuad(billboardVerts, corners, Color{0, 0, 0, Mathf::Clamp01(b->opacity)});
    }
    SetBillboardUniforms(viewProj, camPos, fogMode);
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    // Pulled towards the camera so the decal wins against the ground it lies on.
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(-2.f, -4.f);
    DrawBillboards(3, false, stats);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Turns the live particles into camera-facing quads, one batch per system. Everything is computed
// on the CPU from the particle's age, and t runs from 0 at birth to 1 at the end of its life.
void Renderer::Impl::DrawParticles(const Matrix4x4& viewProj, const Camera& cam, int fogMode,
                                   Renderer::FrameStats& stats) {
    const auto& systems = RenderWorld::Instance().particleSystems;
    if (systems.empty()) return;
    const Vector3 camPos = cam.transform()->position();
    const Vector3 right = cam.transform()->right(), up = cam.transform()->up(), fwd = cam.transform()->forward();
    SetBillboardUniforms(viewProj, camPos, fogMode);
    gl.Enable(GL_BLEND);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    for (ParticleSystem* ps : systems) {
        if (ps->particles().empty()) continue;
        const auto& lookCfg = ps->look;
        for (const Particle& p : ps->particles()) {
            const float t = Mathf::Clamp01(p.age / p.lifetime);
            // endSize is a factor on the starting size: a particle of size 2 with endSize 0.5 is
            // 1.5 wide at half its life.
            const float size = p.size * Mathf::LerpUnclamped(1.f, lookCfg.endSize, t);
            Color c = Color::Lerp(p.color, p.color * lookCfg.endTint, t);
            float fade = 1.f;
            // Both fades are fractions of the lifetime and the smaller result wins. With fadeIn
            // 0.1 and fadeOut 0.3, t = 0.05 and t = 0.85 both give 0.5. A zero length skips its
            // fade and so avoids a division by zero.
            if (lookCfg.fadeIn > 0.f) fade = std::min(fade, t / lookCfg.fadeIn);
            if (lookCfg.fadeOut > 0.f) fade = std::min(fade, (1.f - t) / lookCfg.fadeOut);
            // Replaces the alpha from the Lerp above, so the alpha of endTint has no effect; only
            // the fades change transparency.
            c.a = p.color.a * Mathf::Clamp01(fade);
            const Vector3 pos = ps->WorldPosition(p);
            Vector3 ax, ay;
            if (lookCfg.look == ParticleLook::Streak) {
                Vector3 v = p.velocity;
                // The particle's velocity is in the system's own space here, while the quad is
                // built in world space.
                if (ps->main.simulationSpace == ParticleSimulationSpace::Local) v = ps->transform()->TransformDirection(v);
                // Removes the part of the velocity that points into the screen, so a streak lies
                // flat to the camera and grows shorter as the particle flies towards it. A
                // projected speed of 10 with stretch 0.05 and size 0.1 gives a length of 0.6.
                Vector3 along = v - fwd * Vector3::Dot(v, fwd);
                const float len = along.magnitude() * lookCfg.stretch + size;
                // A particle with almost no motion across the view has no direction to normalise,
                // so it stands upright along the camera's up axis.
                along = along.sqrMagnitude() > 1e-8f ? along.normalized() : up;
                ax = Vector3::Cross(fwd, along).normalized() * (size * 0.5f);
                ay = along * (len * 0.5f);
            } else {
                const float a = p.rotation * Mathf::Deg2Rad;
                const float cs = std::cos(a), sn = std::sin(a);
                // Half extents, since the corners are placed on both sides of the centre. For
                // flakes the width then swings between 30% and 100% of this and the height is 60%.
                float w = size * 0.5f, h = size * 0.5f;
                // Paper flakes tumble: their apparent width breathes as they turn.
                if (lookCfg.look == ParticleLook::Flake) w *= 0.3f + 0.7f * std::fabs(std::cos(a * 1.7f)), h *= 0.6f;
                ax = (right * cs + up * sn) * w;
                ay = (up * cs - right * sn) * h;
            }
            // Goes round the quad in the order PushQuad expects.
            const Vector3 corners[4] = {pos - ax - ay, pos + ax - ay, pos + ax + ay, pos - ax + ay};
            PushQuad(billboardVerts, corners, c);
        }
        stats.particles += ps->particleCount();
        // These numbers are the uLook values of the billboard shader: 1 flake, 2 streak, 0 soft
        // dot.
        const int look = lookCfg.look == ParticleLook::Flake ? 1 : (lookCfg.look == ParticleLook::Streak ? 2 : 0);
        // Drawn per system because look and blending can differ from one to the next and cannot
        // change within a batch.
        DrawBillboards(look, lookCfg.blend == BlendMode::Additive, stats);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Asks the UI for its geometry, uploads the textures that come with it and draws the commands in
// the order given, so later ones cover earlier ones. Positions are in output pixels. The target
// must already be bound, with its viewport set to the same size.
void Renderer::Impl::DrawUI(int width, int height, const Matrix4x4& viewProj, Renderer::FrameStats& stats) {
    UIFrameInfo info;
    info.screenWidth = width;
    info.screenHeight = height;
    info.viewProjection = viewProj;
    info.knownTextureVersion = uiKnownVersion;
    CollectUIDrawData(info, uiData);
    for (const UITexture* t : uiData.textures) {
        // Key 0 is reserved for plain white in the commands below. A buffer smaller than width *
        // height * 4 bytes is skipped, because GL would read past its end.
        if (!t || t->key == 0 || t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
            continue;
        // A new key starts with id 0 and gets a GL texture; a known key is uploaded again into the
        // same one.
        GLuint& id = uiTextures[t->key];
        if (!id) gl.GenTextures(1, &id);
        // UI rows arrive top first and v = 0 is the top row, so they upload unflipped.
        UploadPixels(id, t->width, t->height, t->rgba.data(), false, true, false);
    }
    // Taking the maximum keeps the version from going backwards.
    uiKnownVersion = std::max(uiKnownVersion, uiData.textureVersion);
    // Placed after the uploads, so textures delivered with an otherwise empty frame are still
    // stored before their version counts as known.
    if (uiData.vertices.empty() || uiData.commands.empty()) return;

    gl.BindVertexArray(uiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiData.vertices.size() * sizeof(UIVertex)),
                  uiData.vertices.data(), GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiData.indices.size() * sizeof(uint32_t)),
                  uiData.indices.data(), GL_STREAM_DRAW);
    // Repeated for each UI draw; the locations match kUiVertex and differ from the mesh layout.
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, u)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, r)));

    gl.UseProgram(uiProgram);
    gl.Uniform2f(Loc(uiProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    gl.Uniform1i(Loc(uiProgram, "uTex"), 0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Straight alpha, as the canvas hands it; the image's own alpha stays opaque.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_SCISSOR_TEST);
    gl.ActiveTexture(GL_TEXTURE0);
    // Fetched once, ahead of the loop, since TextureId may upload and bind.
    const GLuint whiteId = TextureId(white);
    const auto indexCount = static_cast<uint32_t>(uiData.indices.size());
    for (const UIDrawCmd& cmd : uiData.commands) {
        // Tested before the subtraction below, which is unsigned and would wrap for a start beyond
        // the end. A command that runs over the end is shortened to the indices that exist.
        if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount) continue;
        const uint32_t count = std::min(cmd.indexCount, indexCount - cmd.firstIndex);
        // Rounds the clip rectangle outwards, so a fractional edge keeps its partly covered
        // pixels: 10.4 to 20.2 becomes 10 to 21. It is then cut to the screen, and an empty result
        // is skipped, as GL rejects a negative size.
        const int x0 = std::max(0, static_cast<int>(std::floor(cmd.clip.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(cmd.clip.y)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(cmd.clip.xMax())));
        const int y1 = std::min(height, static_cast<int>(std::ceil(cmd.clip.yMax())));
        if (x1 <= x0 || y1 <= y0) continue;
        // On a screen 1080 high, a clip from row 100 to 300 starts at 1080 - 300 = 780 from the
        // bottom.
        gl.Scissor(x0, height - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
        auto it = uiTextures.find(cmd.texture);
        // A key with no uploaded texture is drawn in its plain vertex colours.
        gl.BindTexture(GL_TEXTURE_2D, cmd.texture == 0 || it == uiTextures.end() ? whiteId : it->second);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(count / 3);
    }
    // The copy to the window that follows obeys the scissor test, and would otherwise be cut to
    // the last command's rectangle.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// --- Reading the picture ------------------------------------------------------------------------

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& r = *impl_;
    // Leaves all three outputs untouched on failure.
    if (!r.ok || !r.haveFrame) return false;
    width = r.outW;
    height = r.outH;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    r.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, r.finalFbo);
    // Rows are packed without padding, as the stride below assumes.
    r.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    r.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    r.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL hands rows bottom first; images are stored top first.
    rgba.resize(raw.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // Output row 0 takes the last GL row, height - 1, and so on down.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * stride], &raw[static_cast<size_t>(height - 1 - y) * stride], stride);
    return true;
}

// Writes the last finished frame as a PNG. It does not draw one itself, so Render must have
// completed a frame first.
bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot " + path + " not written: no frame has been drawn");
        return false;
    }
    // The last argument is the byte length of a row: four channels with no padding, as ReadPixels
    // delivers them.
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Error("Screenshot " + path + " could not be written");
        return false;
    }
    Log::Info("Screenshot written: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}
