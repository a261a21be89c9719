#pragma once
// A shader program from its two stages' sources, each given the shader header of the OpenGL in
// use first.

#include <string>

#include "app/gl.h"

namespace aloft {

// Compiles and links into `program`; returns "" or the first compiler or linker message.
std::string compileProgram(GLuint& program, const std::string& vertex, const std::string& fragment);

}  // namespace aloft
