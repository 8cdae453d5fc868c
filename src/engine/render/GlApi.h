/*
 * Keeps a single list of OpenGL functions and expands it twice: here into a struct of typed
 * function pointers, and in GlApi::Load into the lookups that fill them. Since both expansions
 * read the same list, a pointer cannot be declared without also being loaded. Control runs in a
 * fixed order: a context is created, Load is given a lookup function, and the pointers are called
 * only after Load has returned true. The GL header supplies the pointer types and constants, while
 * the addresses come from the driver at run time.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, loaded through SDL from
// whichever driver made the context (GLX under X11, EGL for the offscreen driver).
// Only the render and platform backends include this header.
#include <GL/glcorearb.h>

// X-list of every function we call: name without the "gl" prefix, and its type.
#define STUNTYARD_GL_FUNCTIONS(X)                                              \
    X(GetString, PFNGLGETSTRINGPROC)                                           \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                                       \
    X(GetError, PFNGLGETERRORPROC)                                             \
    X(Viewport, PFNGLVIEWPORTPROC)                                             \
    X(Scissor, PFNGLSCISSORPROC)                                               \
    X(ClearColor, PFNGLCLEARCOLORPROC)                                         \
    X(ClearDepth, PFNGLCLEARDEPTHPROC)                                         \
    X(Clear, PFNGLCLEARPROC)                                                   \
    X(Enable, PFNGLENABLEPROC)                                                 \
    X(Disable, PFNGLDISABLEPROC)                                               \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                                           \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                           \
    X(DepthMask, PFNGLDEPTHMASKPROC)                                           \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                                           \
    X(ColorMask, PFNGLCOLORMASKPROC)                                           \
    X(CullFace, PFNGLCULLFACEPROC)                                             \
    X(FrontFace, PFNGLFRONTFACEPROC)                                           \
    X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                                   \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                                       \
    X(ReadPixels, PFNGLREADPIXELSPROC)                                         \
    X(Finish, PFNGLFINISHPROC)                                                 \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                                         \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                                     \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                                         \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                                   \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                                         \
    X(BufferData, PFNGLBUFFERDATAPROC)                                         \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                                   \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                               \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                         \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                               \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)               \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                       \
    X(VertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)                       \
    X(GenTextures, PFNGLGENTEXTURESPROC)                                       \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                                 \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                                       \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                                   \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                                         \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                   \
    X(TexImage2DMultisample, PFNGLTEXIMAGE2DMULTISAMPLEPROC)                   \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                                   \
    X(TexParameterfv, PFNGLTEXPARAMETERFVPROC)                                 \
    X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                                 \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                               \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                         \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                               \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                     \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)               \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                 \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                               \
    X(DrawBuffer, PFNGLDRAWBUFFERPROC)                                         \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                                         \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                             \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                       \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                             \
    X(RenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    X(CreateShader, PFNGLCREATESHADERPROC)                                     \
    X(DeleteShader, PFNGLDELETESHADERPROC)                                     \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                                     \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                                   \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                                       \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                             \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                                   \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                                   \
    X(AttachShader, PFNGLATTACHSHADERPROC)                                     \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                         \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                                       \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                                     \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                           \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                                         \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                         \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                                           \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                                           \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                                           \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                                           \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                                           \
    X(Uniform4fv, PFNGLUNIFORM4FVPROC)                                         \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)

// One loaded table per GL context (the renderer owns it).
struct GlApi {
// Turns one list entry into one member, so X(Clear, PFNGLCLEARPROC) becomes "PFNGLCLEARPROC Clear
// = nullptr;". The semicolon belongs to the macro because the list puts no separator between its
// entries. Every pointer starts out null, so a call made before Load goes through a null pointer.
// When Load fails partway on a fresh table, the entries before the missing one are set and the
// rest are still null, which makes the table unusable as a whole. The helper macro is undefined
// right after use so that it does not leak into including files, whereas the list itself stays
// defined because GlApi.cpp expands it again.
#define STUNTYARD_GL_MEMBER(name, type) type name = nullptr;
    // To call another GL function, add one X line to the list; the member and its lookup both
    // follow from it. The name must match the GL name exactly after the "gl" prefix, including
    // case and suffix, because Load builds the lookup string from it: Uniform1i is requested as
    // "glUniform1i". The type must be the one belonging to that function, since Load uses
    // reinterpret_cast and the compiler cannot notice a mismatch. Every list line except the last
    // needs its trailing backslash, otherwise the macro ends early. Members are declared, and
    // looked up, in list order.
    STUNTYARD_GL_FUNCTIONS(STUNTYARD_GL_MEMBER)
#undef STUNTYARD_GL_MEMBER

    // Loads every entry point through `getProc`; false (naming the first missing one) on failure.
    bool Load(void* (*getProc)(const char*));
};
