/*
 * Keeps one list of GL functions and expands it twice: here, to declare a pointer for each row,
 * and in load, to look each one up by name, so a new function takes one new row and the two can't
 * drift apart. The pointers start null, so a context must be current and load must have returned
 * true before anything is called through the table. That same load sets the profile flag from
 * which the shader header is chosen. A function that a context may lack stays out of the list and
 * gets a pointer of its own, which callers test for null.
 */
#pragma once
// The OpenGL functions the renderer uses, fetched at run time through SDL so the same code
// serves desktop GL 3.3 core and GLES 3 (only the shader version line differs).
#include <SDL2/SDL_opengl.h>

#include <string>

namespace hauler {

// X(return type, member name, GL name, parameter list)
#define HAULER_GL_FUNCTIONS(X)                                                                                    \
  X(void, activeTexture, glActiveTexture, (GLenum))                                                               \
  X(void, attachShader, glAttachShader, (GLuint, GLuint))                                                         \
  X(void, bindBuffer, glBindBuffer, (GLenum, GLuint))                                                             \
  X(void, bindBufferRange, glBindBufferRange, (GLenum, GLuint, GLuint, GLintptr, GLsizeiptr))                     \
  X(void, bindFramebuffer, glBindFramebuffer, (GLenum, GLuint))                                                   \
  X(void, bindRenderbuffer, glBindRenderbuffer, (GLenum, GLuint))                                                 \
  X(void, bindSampler, glBindSampler, (GLuint, GLuint))                                                           \
  X(void, bindTexture, glBindTexture, (GLenum, GLuint))                                                           \
  X(void, bindVertexArray, glBindVertexArray, (GLuint))                                                           \
  X(void, blendFunc, glBlendFunc, (GLenum, GLenum))                                                               \
  X(void, blendFuncSeparate, glBlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum))                               \
  X(void, bufferData, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                    \
  X(void, bufferSubData, glBufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                            \
  X(GLenum, checkFramebufferStatus, glCheckFramebufferStatus, (GLenum))                                           \
  X(void, clear, glClear, (GLbitfield))                                                                           \
  X(void, clearBufferfv, glClearBufferfv, (GLenum, GLint, const GLfloat*))                                        \
  X(void, clearColor, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                         \
  X(void, colorMask, glColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                   \
  X(void, compileShader, glCompileShader, (GLuint))                                                               \
  X(void, copyTexSubImage2D, glCopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei))  \
  X(GLuint, createProgram, glCreateProgram, ())                                                                   \
  X(GLuint, createShader, glCreateShader, (GLenum))                                                               \
  X(void, cullFace, glCullFace, (GLenum))                                                                         \
  X(void, deleteBuffers, glDeleteBuffers, (GLsizei, const GLuint*))                                               \
  X(void, deleteFramebuffers, glDeleteFramebuffers, (GLsizei, const GLuint*))                                     \
  X(void, deleteProgram, glDeleteProgram, (GLuint))                                                               \
  X(void, deleteRenderbuffers, glDeleteRenderbuffers, (GLsizei, const GLuint*))                                   \
  X(void, deleteSamplers, glDeleteSamplers, (GLsizei, const GLuint*))                                             \
  X(void, deleteShader, glDeleteShader, (GLuint))                                                                 \
  X(void, deleteTextures, glDeleteTextures, (GLsizei, const GLuint*))                                             \
  X(void, deleteVertexArrays, glDeleteVertexArrays, (GLsizei, const GLuint*))                                     \
  X(void, depthFunc, glDepthFunc, (GLenum))                                                                       \
  X(void, depthMask, glDepthMask, (GLboolean))                                                                    \
  X(void, disable, glDisable, (GLenum))                                                                           \
  X(void, disableVertexAttribArray, glDisableVertexAttribArray, (GLuint))                                         \
  X(void, drawArrays, glDrawArrays, (GLenum, GLint, GLsizei))                                                     \
  X(void, drawBuffers, glDrawBuffers, (GLsizei, const GLenum*))                                                   \
  X(void, drawElements, glDrawElements, (GLenum, GLsizei, GLenum, const void*))                                   \
  X(void, enable, glEnable, (GLenum))                                                                             \
  X(void, finish, glFinish, ())                                                                                   \
  X(void, flush, glFlush, ())                                                                                     \
  X(void, enableVertexAttribArray, glEnableVertexAttribArray, (GLuint))                                           \
  X(void, framebufferRenderbuffer, glFramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                   \
  X(void, framebufferTexture2D, glFramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                  \
  X(void, generateMipmap, glGenerateMipmap, (GLenum))                                                             \
  X(void, frontFace, glFrontFace, (GLenum))                                                                       \
  X(void, genBuffers, glGenBuffers, (GLsizei, GLuint*))                                                           \
  X(void, genFramebuffers, glGenFramebuffers, (GLsizei, GLuint*))                                                 \
  X(void, genRenderbuffers, glGenRenderbuffers, (GLsizei, GLuint*))                                               \
  X(void, genSamplers, glGenSamplers, (GLsizei, GLuint*))                                                         \
  X(void, genTextures, glGenTextures, (GLsizei, GLuint*))                                                         \
  X(void, genVertexArrays, glGenVertexArrays, (GLsizei, GLuint*))                                                 \
  X(GLenum, getError, glGetError, ())                                                                             \
  X(void, getIntegerv, glGetIntegerv, (GLenum, GLint*))                                                           \
  X(void, getProgramInfoLog, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                           \
  X(void, getProgramiv, glGetProgramiv, (GLuint, GLenum, GLint*))                                                 \
  X(void, getShaderInfoLog, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                             \
  X(void, getShaderiv, glGetShaderiv, (GLuint, GLenum, GLint*))                                                   \
  X(const GLubyte*, getString, glGetString, (GLenum))                                                             \
  X(GLuint, getUniformBlockIndex, glGetUniformBlockIndex, (GLuint, const GLchar*))                                \
  X(GLint, getUniformLocation, glGetUniformLocation, (GLuint, const GLchar*))                                     \
  X(void, linkProgram, glLinkProgram, (GLuint))                                                                   \
  X(void, pixelStorei, glPixelStorei, (GLenum, GLint))                                                            \
  X(void, polygonOffset, glPolygonOffset, (GLfloat, GLfloat))                                                     \
  X(void, readBuffer, glReadBuffer, (GLenum))                                                                     \
  X(void, readPixels, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                      \
  X(void, renderbufferStorage, glRenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))                         \
  X(void, samplerParameteri, glSamplerParameteri, (GLuint, GLenum, GLint))                                        \
  X(void, scissor, glScissor, (GLint, GLint, GLsizei, GLsizei))                                                   \
  X(void, shaderSource, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                    \
  X(void, texImage2D, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
  X(void, texParameteri, glTexParameteri, (GLenum, GLenum, GLint))                                                \
  X(void, texSubImage2D, glTexSubImage2D,                                                                         \
    (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))                                 \
  X(void, uniform1f, glUniform1f, (GLint, GLfloat))                                                               \
  X(void, uniform1i, glUniform1i, (GLint, GLint))                                                                 \
  X(void, uniform2f, glUniform2f, (GLint, GLfloat, GLfloat))                                                      \
  X(void, uniform3f, glUniform3f, (GLint, GLfloat, GLfloat, GLfloat))                                             \
  X(void, uniform4f, glUniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                    \
  X(void, uniformMatrix4fv, glUniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                      \
  X(void, uniformBlockBinding, glUniformBlockBinding, (GLuint, GLuint, GLuint))                                   \
  X(void, useProgram, glUseProgram, (GLuint))                                                                     \
  X(void, vertexAttribPointer, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))   \
  X(void, viewport, glViewport, (GLint, GLint, GLsizei, GLsizei))

/// Function table of one GL context. Calls go through members: gl.clear(GL_COLOR_BUFFER_BIT).
struct GlApi {
// Turns one row into one pointer member: the bindBuffer row becomes void(APIENTRY*
// bindBuffer)(GLenum, GLuint) = nullptr. The parameter list comes with its own parentheses, so its
// commas do not split the macro argument and the text drops in unchanged, even when it is empty as
// for finish. APIENTRY carries the calling convention GL uses on the platform; on 32-bit Windows a
// pointer without it would leave the stack wrong after a call. The GL name goes unused here but
// must be accepted, since every row has four fields. The semicolon belongs to the macro because
// rows have no separator.
#define HAULER_GL_MEMBER(ret, member, name, params) ret(APIENTRY* member) params = nullptr;
  // Every row is mandatory: load returns false if even one lookup gives null, so a row has to
  // exist in both desktop 3.3 core and ES 3.0. The return and parameter types must match GL's own
  // exactly, because load casts the looked-up address to whatever is written in the row and the
  // compiler cannot notice a mismatch. The addresses belong to the context that was current during
  // load; on some platforms another context may have different ones, so it needs its own load,
  // which overwrites every pointer in the list.
  HAULER_GL_FUNCTIONS(HAULER_GL_MEMBER)
#undef HAULER_GL_MEMBER
  /// Lets the driver free its shader compiler's tables until the next compile; null where the
  /// context does not offer it (it is only a hint).
  void(APIENTRY* releaseShaderCompiler)() = nullptr;

  /// Fetches every function from the current context; on failure, the names that were
  /// missing are in `error` and false is returned.
  bool load(std::string& error);
  /// True when the context is OpenGL ES (shaders then need "#version 300 es").
  bool es = false;
  /// The shader version line for this context, ending in a newline.
  const char* versionLine() const {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n";
  }
};

}  // namespace hauler
