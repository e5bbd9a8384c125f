#include "headless/OffscreenSurface.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "headless/Failure.h"

void openOffscreenSurface(engine::Size pixels) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return;
    // clang-format off
    const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                             EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    // clang-format on
    const EGLint size[] = {EGL_WIDTH, static_cast<EGLint>(pixels.width), EGL_HEIGHT, static_cast<EGLint>(pixels.height),
                           EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLConfig config;
    EGLint found = 0;
    if (eglInitialize(display, nullptr, nullptr) && eglChooseConfig(display, wanted, &config, 1, &found) && found) {
        EGLSurface surface = eglCreatePbufferSurface(display, config, size);
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
        if (surface && context && eglMakeCurrent(display, surface, surface, context)) return;
    }
    fail("no OpenGL ES 2 without a display (EGL error {:#x})", eglGetError());
}

void finishRasterising() { glFinish(); }
