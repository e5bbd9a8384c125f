/*
 * Gives the calling thread a current OpenGL ES 2 context on a pbuffer, reached through Mesa's
 * surfaceless platform instead of a window system.
 */
#include "headless/OffscreenSurface.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <span>

#include "headless/Failure.h"

namespace {

/// Eight bits to a channel, as in a window. EGL offers deeper colours first, which are slower to blend.
EGLConfig plainConfig(EGLDisplay display) {
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig configs[256];
    EGLint count = 0;
    eglChooseConfig(display, wanted, configs, std::size(configs), &count);
    // Only the filled part of the array is looked at, so a query that leaves the count at 0 ends
    // in null, as does a list without 8 bits of red.
    for (EGLConfig config : std::span(configs, count)) {
        EGLint bits = 0;
        if (eglGetConfigAttrib(display, config, EGL_RED_SIZE, &bits) && bits == 8) return config;
    }
    return nullptr;
}

}  // namespace

void openOffscreenSurface(engine::Size pixels) {
    // A context that is already current is kept, whoever made it, so the size passed here then has
    // no effect.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return;
    const EGLint size[] = {EGL_WIDTH, static_cast<EGLint>(pixels.width), EGL_HEIGHT, static_cast<EGLint>(pixels.height),
                           EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // A failed initialisation counts as having no config, so both skip the block and end in the
    // same failure below.
    if (EGLConfig config = eglInitialize(display, nullptr, nullptr) ? plainConfig(display) : nullptr) {
        EGLSurface surface = eglCreatePbufferSurface(display, config, size);
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
        if (surface && context && eglMakeCurrent(display, surface, surface, context)) return;
    }
    fail("no OpenGL ES 2 without a display (EGL error {:#x})", eglGetError());
}

void finishRasterising() { glFinish(); }
