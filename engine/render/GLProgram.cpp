#include "engine/render/GLProgram.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLCheck.h"
#include "engine/render/RenderHooks.h"

namespace engine {

const char* const GLProgram::versionLine = "#version 410 compatibility\n";

const char* const GLProgram::builtinUniformHeader =
    "uniform mat4 U_PMatrix;\n"
    "uniform mat4 U_MVMatrix;\n"
    "uniform mat4 U_MVPMatrix;\n"
    "uniform vec4 U_Time;\n"
    "uniform vec4 U_SinTime;\n"
    "uniform vec4 U_CosTime;\n"
    "uniform vec4 U_Random01;\n"
    "//ENGINE INCLUDES END\n"
    "\n";

const char* const GLProgram::builtinUniformNames[BuiltinUniformCount] = {
    "U_PMatrix", "U_MVMatrix", "U_MVPMatrix", "U_Time", "U_SinTime", "U_CosTime", "U_Random01", "U_Texture0",
};

namespace {
std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return "(no info log)";
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string programInfoLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return "(no info log)";
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

void multiplyMatrices(const float left[16], const float right[16], float out[16]) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += left[k * 4 + row] * right[column * 4 + k];
            }
            out[column * 4 + row] = sum;
        }
    }
}

constexpr float identityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}  // namespace

GLProgram::GLProgram() = default;

GLProgram::~GLProgram() = default;

GLProgram* GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* program = new GLProgram();
    bool built = program->initFromFiles(vertexFile, fragmentFile);
    if (built) {
        program->bindAttribLocation("a_position", VertexAttribPosition);
        program->bindAttribLocation("a_color", VertexAttribColor);
        program->bindAttribLocation("a_texCoord", VertexAttribTexCoords);
        built = program->link();
    }
    if (!built) {
        program->release();
        return nullptr;
    }
    program->lookUpBuiltinUniforms();
    return autoreleased(program);
}

bool GLProgram::initFromSources(const char* vertexSource, const char* fragmentSource,
                                const std::string& vertexName, const std::string& fragmentName) {
    vertexName_ = vertexName;
    fragmentName_ = fragmentName;
    program_.reset(glCreateProgram());
    vertexShader_.reset();
    fragmentShader_.reset();
    uniformCache_.clear();
    matricesKnown_ = false;
    if (!program_) {
        logMessage("SHADER PROGRAM COULD NOT BE CREATED: %s, %s", vertexName.c_str(), fragmentName.c_str());
        return false;
    }
    bool compiled = true;
    if (vertexSource) {
        compiled = compileShader(vertexShader_, GL_VERTEX_SHADER, vertexSource, vertexName) && compiled;
    }
    if (fragmentSource) {
        compiled = compileShader(fragmentShader_, GL_FRAGMENT_SHADER, fragmentSource, fragmentName) && compiled;
    }
    if (!compiled) {
        vertexShader_.reset();
        fragmentShader_.reset();
        program_.reset();
        return false;
    }
    if (vertexShader_) {
        GL_CHECK(glAttachShader(program_.get(), vertexShader_.get()));
    }
    if (fragmentShader_) {
        GL_CHECK(glAttachShader(program_.get(), fragmentShader_.get()));
    }
    return true;
}

bool GLProgram::initFromFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    std::string sources[2];
    const std::string* files[2] = {&vertexFile, &fragmentFile};
    FileUtils* fileUtils = FileUtils::instance();
    for (int i = 0; i < 2; ++i) {
        FileData data = fileUtils->getFileData(fileUtils->fullPathForFilename(*files[i]), "rb");
        if (!data || data.size == 0) {
            logMessage("SHADER FILE MISSING OR EMPTY: %s", files[i]->c_str());
            return false;
        }
        // Read as a terminated text: a zero byte ends the source.
        const char* bytes = reinterpret_cast<const char*>(data.data());
        sources[i].assign(bytes, strnlen(bytes, data.size));
    }
    return initFromSources(sources[0].c_str(), sources[1].c_str(), vertexFile, fragmentFile);
}

bool GLProgram::compileShader(GLHandle<deleteGLShader>& shader, uint32_t type, const char* source,
                              const std::string& name) {
    shader.reset(glCreateShader(type));
    if (!shader) {
        logMessage("SHADER COULD NOT BE CREATED: %s", name.c_str());
        return false;
    }
    const GLchar* strings[3] = {versionLine, builtinUniformHeader, source};
    GL_CHECK(glShaderSource(shader.get(), 3, strings, nullptr));
    GL_CHECK(glCompileShader(shader.get()));
    GLint status = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        logMessage("SHADER COMPILE FAILED: %s\n%s", name.c_str(), shaderInfoLog(shader.get()).c_str());
        shader.reset();
        return false;
    }
    return true;
}

void GLProgram::bindAttribLocation(const char* name, uint32_t index) {
    if (program_) {
        GL_CHECK(glBindAttribLocation(program_.get(), index, name));
    }
}

bool GLProgram::link() {
    if (!program_) {
        logMessage("SHADER LINK FAILED: %s + %s: no program", vertexName_.c_str(), fragmentName_.c_str());
        return false;
    }
    GL_CHECK(glLinkProgram(program_.get()));
    vertexShader_.reset();
    fragmentShader_.reset();
    GLint status = GL_FALSE;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        logProgramInfo("SHADER LINK FAILED");
        program_.reset();
        return false;
    }
    return true;
}

void GLProgram::logProgramInfo(const char* what) {
    logMessage("%s: %s + %s\n%s", what, vertexName_.c_str(), fragmentName_.c_str(),
               programInfoLog(program_.get()).c_str());
}

void GLProgram::lookUpBuiltinUniforms() {
    for (int i = 0; i < BuiltinUniformCount; ++i) {
        builtinLocations_[i] = program_ ? glGetUniformLocation(program_.get(), builtinUniformNames[i]) : -1;
    }
    usesTime_ = builtinLocations_[UniformTime] != -1 || builtinLocations_[UniformSinTime] != -1 ||
                builtinLocations_[UniformCosTime] != -1;
    matricesKnown_ = false;
    if (!program_) {
        return;
    }
    useProgram(program_.get());
    const GLint unit = 0;
    if (updateUniformCache(builtinLocations_[UniformSampler], &unit, sizeof unit)) {
        GL_CHECK(glUniform1i(builtinLocations_[UniformSampler], unit));
    }
}

int32_t GLProgram::uniformLocation(const char* name) const {
    return program_ ? glGetUniformLocation(program_.get(), name) : -1;
}

void GLProgram::setUniform1f(const char* name, float value) {
    const int32_t location = uniformLocation(name);
    if (location < 0) {
        return;
    }
    useProgram(program_.get());
    if (updateUniformCache(location, &value, sizeof value)) {
        GL_CHECK(glUniform1f(location, value));
    }
}

void GLProgram::setUniform1i(const char* name, int32_t value) {
    const int32_t location = uniformLocation(name);
    if (location < 0) {
        return;
    }
    useProgram(program_.get());
    if (updateUniformCache(location, &value, sizeof value)) {
        GL_CHECK(glUniform1i(location, value));
    }
}

void GLProgram::setUniform2f(const char* name, float x, float y) {
    const int32_t location = uniformLocation(name);
    if (location < 0) {
        return;
    }
    useProgram(program_.get());
    const float values[2] = {x, y};
    if (updateUniformCache(location, values, sizeof values)) {
        GL_CHECK(glUniform2f(location, x, y));
    }
}

void GLProgram::setUniform3f(const char* name, float x, float y, float z) {
    const int32_t location = uniformLocation(name);
    if (location < 0) {
        return;
    }
    useProgram(program_.get());
    const float values[3] = {x, y, z};
    if (updateUniformCache(location, values, sizeof values)) {
        GL_CHECK(glUniform3f(location, x, y, z));
    }
}

void GLProgram::setUniform4f(const char* name, float x, float y, float z, float w) {
    const int32_t location = uniformLocation(name);
    if (location < 0) {
        return;
    }
    useProgram(program_.get());
    const float values[4] = {x, y, z, w};
    if (updateUniformCache(location, values, sizeof values)) {
        GL_CHECK(glUniform4f(location, x, y, z, w));
    }
}

void GLProgram::setUniform1fv(const char* name, const float* values, int32_t count) {
    const int32_t location = uniformLocation(name);
    if (location < 0 || count <= 0) {
        return;
    }
    useProgram(program_.get());
    if (updateUniformCache(location, values, sizeof(float) * static_cast<std::size_t>(count))) {
        GL_CHECK(glUniform1fv(location, count, values));
    }
}

void GLProgram::setUniform1iv(const char* name, const int32_t* values, int32_t count) {
    const int32_t location = uniformLocation(name);
    if (location < 0 || count <= 0) {
        return;
    }
    useProgram(program_.get());
    if (updateUniformCache(location, values, sizeof(int32_t) * static_cast<std::size_t>(count))) {
        GL_CHECK(glUniform1iv(location, count, values));
    }
}

bool GLProgram::updateUniformCache(int32_t location, const void* bytes, std::size_t size) {
    if (location < 0) {
        return false;
    }
    auto found = uniformCache_.find(location);
    if (found != uniformCache_.end()) {
        std::vector<unsigned char>& stored = found->second;
        if (stored.size() == size && std::memcmp(stored.data(), bytes, size) == 0) {
            return false;
        }
        stored.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
        return true;
    }
    uniformCache_.emplace(location, std::vector<unsigned char>(static_cast<const unsigned char*>(bytes),
                                                               static_cast<const unsigned char*>(bytes) + size));
    return true;
}

void GLProgram::uploadBuiltinUniforms() {
    float projection[16];
    float modelView[16];
    const RenderHooks& hooks = renderHooks();
    if (hooks.readMatrixTops) {
        hooks.readMatrixTops(projection, modelView);
    } else {
        std::memcpy(projection, identityMatrix, sizeof projection);
        std::memcpy(modelView, identityMatrix, sizeof modelView);
    }
    float time = 0.0f;
    if (usesTime_ && hooks.frameTime) {
        time = static_cast<float>(hooks.frameTime());
    }
    uploadBuiltinUniforms(projection, modelView, time);
}

void GLProgram::uploadMatrices(const float projection[16], const float modelView[16]) {
    constexpr std::size_t matrixBytes = 16 * sizeof(float);
    if (matricesKnown_ && std::memcmp(lastMatrices_, projection, matrixBytes) == 0 &&
        std::memcmp(lastMatrices_ + 16, modelView, matrixBytes) == 0) {
        return;
    }
    std::memcpy(lastMatrices_, projection, matrixBytes);
    std::memcpy(lastMatrices_ + 16, modelView, matrixBytes);
    matricesKnown_ = true;
    const int32_t projectionLocation = builtinLocations_[UniformPMatrix];
    if (updateUniformCache(projectionLocation, projection, matrixBytes)) {
        GL_CHECK(glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection));
    }
    const int32_t modelViewLocation = builtinLocations_[UniformMVMatrix];
    if (updateUniformCache(modelViewLocation, modelView, matrixBytes)) {
        GL_CHECK(glUniformMatrix4fv(modelViewLocation, 1, GL_FALSE, modelView));
    }
    const int32_t productLocation = builtinLocations_[UniformMVPMatrix];
    if (productLocation >= 0) {
        float modelViewProjection[16];
        multiplyMatrices(projection, modelView, modelViewProjection);
        if (updateUniformCache(productLocation, modelViewProjection, matrixBytes)) {
            GL_CHECK(glUniformMatrix4fv(productLocation, 1, GL_FALSE, modelViewProjection));
        }
    }
}

void GLProgram::uploadBuiltinUniforms(const float projection[16], const float modelView[16], float time) {
    uploadMatrices(projection, modelView);
    if (usesTime_) {
        const float vectors[3][4] = {
            {time / 10.0f, time, time * 2.0f, time * 4.0f},
            {time / 8.0f, time / 4.0f, time / 2.0f, std::sin(time)},
            {time / 8.0f, time / 4.0f, time / 2.0f, std::cos(time)},
        };
        for (int i = 0; i < 3; ++i) {
            int32_t location = builtinLocations_[UniformTime + i];
            if (updateUniformCache(location, vectors[i], sizeof vectors[i])) {
                GL_CHECK(glUniform4f(location, vectors[i][0], vectors[i][1], vectors[i][2], vectors[i][3]));
            }
        }
    }
    int32_t randomLocation = builtinLocations_[UniformRandom01];
    if (randomLocation != -1) {
        float random[4];
        for (float& value : random) {
            value = visualRandFraction();
        }
        if (updateUniformCache(randomLocation, random, sizeof random)) {
            GL_CHECK(glUniform4f(randomLocation, random[0], random[1], random[2], random[3]));
        }
    }
}

}  // namespace engine
