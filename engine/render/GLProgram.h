#pragma once
// GLProgram wraps one GL program made of a vertex and a fragment shader. Every
// shader is compiled with the version line and the built-in uniform header put
// before its own text, so a source must not carry its own #version. Builders
// follow one sequence: construct, initFromSources or initFromFiles, bind the
// attributes their vertex shader uses (VertexAttribIndex), link,
// lookUpBuiltinUniforms; then the program is handed to a node or the
// ShaderCache. Each step returns false and logs the GL info log with the file
// name when it fails; a builder then drops the program, so no half-built
// program is ever drawn with.
//
// createWithFiles and createShared take the linked program from the
// ProgramCache: programs of the same sources share one GL program in a
// context. Each GLProgram still keeps the values set through its own setters
// and puts them back (and zeros where only another user set a value) before
// it draws or sets a value, when another user's values are in the program;
// a program built step by step is its own alone.
//
// Before each draw uploadBuiltinUniforms sends the projection, model-view and
// MVP matrices, the time vectors (only when the program uses them) and
// U_Random01 (only when declared; drawn from the game random generator)
// through a per-location cache that skips unchanged values. When both matrix
// tops are those of the program's previous upload, the matrices cost one
// comparison: no product, no cache look-up, no GL call; the MVP product is
// formed only for a program that declares it. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/GLHandle.h"
#include "engine/render/GLStateCache.h"

namespace engine {

struct LinkedProgram;
struct ProgramSources;
struct UniformShape;

enum BuiltinUniform : int {
    UniformPMatrix,
    UniformMVMatrix,
    UniformMVPMatrix,
    UniformTime,
    UniformSinTime,
    UniformCosTime,
    UniformRandom01,
    UniformSampler,
    BuiltinUniformCount,
};

class GLProgram : public Object {
public:
    static const char* const versionLine;
    static const char* const builtinUniformHeader;
    static const char* const builtinUniformNames[BuiltinUniformCount];

    GLProgram();
    ~GLProgram() override;

    // A program built from two shader files with the three standard attributes
    // bound, linked and looked up; autoreleased, or null (logged) on any failure.
    static GLProgram* createWithFiles(const std::string& vertexFile, const std::string& fragmentFile);
    // A program of the sources with their attributes bound, linked and looked
    // up, sharing the cache's linked program; autoreleased, or null (logged).
    static GLProgram* createShared(const ProgramSources& sources);
    // Builds a program of the sources of its own, past the cache; null (logged)
    // when it does not build.
    static std::shared_ptr<LinkedProgram> linkNew(const ProgramSources& sources);
    // Programs linked since the start (every link, cached or not).
    static uint64_t linkCount();

    // The step-by-step builder's alternative: takes the cache's linked program
    // of the sources (files: with the three standard attributes), made current;
    // false (logged) when it does not build.
    bool initShared(const ProgramSources& sources);
    bool initSharedFromFiles(const std::string& vertexFile, const std::string& fragmentFile);

    // The names label the shaders in failure logs.
    bool initFromSources(const char* vertexSource, const char* fragmentSource,
                         const std::string& vertexName = "vertex source",
                         const std::string& fragmentName = "fragment source");
    // A missing or empty file fails with the file name logged.
    bool initFromFiles(const std::string& vertexFile, const std::string& fragmentFile);
    void bindAttribLocation(const char* name, uint32_t index);
    // Links and deletes the shader objects; a failed link logs the info log.
    bool link();
    void lookUpBuiltinUniforms();

    // True when the bytes differ from those last stored for the location (the
    // caller must upload); a negative location is refused.
    bool updateUniformCache(int32_t location, const void* bytes, std::size_t size);
    // The per-draw upload; the caller has made the program current. The first
    // form reads the matrix tops and time through the render hooks.
    void uploadBuiltinUniforms();
    void uploadBuiltinUniforms(const float projection[16], const float modelView[16], float time);

    uint32_t getProgramHandle() const;
    int32_t builtinLocation(BuiltinUniform uniform) const;
    bool usesTime() const;
    // The location of a uniform by name, for programs whose owners set their own.
    int32_t uniformLocation(const char* name) const;
    // Set a program's own uniform by name: the program is made current and the
    // value goes through the uniform cache. A name the program lacks does nothing.
    void setUniform1f(const char* name, float value);
    void setUniform1i(const char* name, int32_t value);
    void setUniform2f(const char* name, float x, float y);
    void setUniform3f(const char* name, float x, float y, float z);
    void setUniform4f(const char* name, float x, float y, float z, float w);
    // A float array uniform from its first element on.
    void setUniform1fv(const char* name, const float* values, int32_t count);
    // An int array uniform from its first element on.
    void setUniform1iv(const char* name, const int32_t* values, int32_t count);

private:
    struct OwnUniform {
        int32_t location;
        std::vector<unsigned char> bytes;
    };

    bool compileShader(GLHandle<deleteGLShader>& shader, uint32_t type, const char* source, const std::string& name);
    void logProgramInfo(const char* what);
    void uploadMatrices(const float projection[16], const float modelView[16]);
    // Makes this program's own values the ones GL holds (the program current).
    void takeUniforms();
    void setOwnUniform(const char* name, const UniformShape& shape, const void* bytes);
    void sendUniform(int32_t location, const UniformShape& shape, const void* bytes);

    std::shared_ptr<LinkedProgram> linked_;
    GLHandle<deleteGLShader> vertexShader_;
    GLHandle<deleteGLShader> fragmentShader_;
    std::vector<OwnUniform> ownUniforms_;
};

}  // namespace engine
