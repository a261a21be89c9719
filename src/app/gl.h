#pragma once
// The OpenGL the program draws with: 3.3 core on the desktop (through epoxy), OpenGL ES 3.0 in the
// browser (WebGL2). The shaders are written once and take their first lines from here.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace aloft {

#ifdef __EMSCRIPTEN__
inline constexpr bool kGlEs = true;
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr const char* kUiShaderVersion = "#version 300 es";
#else
inline constexpr bool kGlEs = false;
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kUiShaderVersion = "#version 330 core";
#endif

}  // namespace aloft
