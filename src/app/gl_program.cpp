/*
 * Compiles both stages and links them even when one fails, passing a single error string along so
 * that the first non-empty log is the one reported. The caller owns the program id either way.
 */
#include "app/gl_program.h"

namespace aloft {

namespace {

GLuint compileStage(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text[] = {kShaderHeader, source.c_str()};
  glShaderSource(shader, 2, text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok && error.empty()) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
  }
  return shader;
}

}  // namespace

std::string compileProgram(GLuint& program, const std::string& vertex,
                           const std::string& fragment) {
  std::string error;
  const GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, error);
  const GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragment, error);
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: the program keeps both stages until it is deleted
  // itself, so the ids need no further care.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked && error.empty()) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = log;
  }
  return error;
}

}  // namespace aloft
