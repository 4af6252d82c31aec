/*
 * Compiles and links shader programs and keeps their uniforms in step with what GL holds. What
 * belongs to the GL program itself, such as its handle, built-in locations and last sent bytes,
 * sits in a LinkedProgram that several GLProgram objects may share, while each GLProgram keeps the
 * values set through its own setters. The valuesOf pointer in the LinkedProgram names the
 * GLProgram whose values are loaded; takeUniforms checks it before a draw or a set and reloads
 * them when another user came between. Uniform values pass through updateUniformCache, which
 * decides whether a GL call is needed.
 */
#include "engine/render/GLProgram.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLCheck.h"
#include "engine/render/LinkedProgram.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderHooks.h"

namespace engine {

// Goes first in every shader, since GLSL allows only white space and comments before #version; the
// newline ends the directive.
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

// Indexed by BuiltinUniform, so the order here must follow the enum. U_Texture0 is looked up but
// is not in the header above: a shader that samples it declares it itself.
const char* const GLProgram::builtinUniformNames[BuiltinUniformCount] = {
    "U_PMatrix", "U_MVMatrix", "U_MVPMatrix", "U_Time", "U_SinTime", "U_CosTime", "U_Random01", "U_Texture0",
};

namespace {
std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero, so 1 means an empty log.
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

// Column-major product left * right: the element at a row and column is stored at column * 4 +
// row. For example, out[12] is left[0]*right[12] + left[4]*right[13] + left[8]*right[14] +
// left[12]*right[15]. `out` must not overlap an input, as it is written while both are still being
// read.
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

// Counts attempts: link() adds one before it knows whether the link succeeded.
uint64_t programsLinked = 0;

// The text of a shader file, or empty (logged) when it is missing or empty.
std::string shaderFileText(const std::string& file) {
    FileUtils* fileUtils = FileUtils::instance();
    FileData data = fileUtils->getFileData(fileUtils->fullPathForFilename(file), "rb");
    if (!data || data.size == 0) {
        logMessage("SHADER FILE MISSING OR EMPTY: %s", file.c_str());
        return {};
    }
    // Read as a terminated text: a zero byte ends the source.
    const char* bytes = reinterpret_cast<const char*>(data.data());
    // The length is bounded by data.size, as the file's bytes need not contain a zero.
    return std::string(bytes, strnlen(bytes, data.size));
}
}  // namespace

LinkedProgram::LinkedProgram() : context(programCache::contextGeneration()) {
    // -1 is GL's own answer for a uniform that is not there, and updateUniformCache refuses it, so
    // nothing is uploaded before the look-up.
    for (int32_t& location : builtinLocations) {
        location = -1;
    }
}

LinkedProgram::~LinkedProgram() {
    // Deleting a name from an earlier context could hit an object that the present context has
    // given the same number, so the handle lets go of it without a GL call.
    if (context != programCache::contextGeneration()) {
        handle.release();  // the name died with its context
    }
}

// Starts with an empty LinkedProgram, so linked_ is never null and the other methods use it
// unchecked; what they test is its handle.
GLProgram::GLProgram() : linked_(std::make_shared<LinkedProgram>()) {}

GLProgram::~GLProgram() {
    // valuesOf is a bare pointer and the LinkedProgram may outlive this object. Left set, it could
    // match a later GLProgram allocated at the same address, which would then skip loading its own
    // values.
    if (linked_->valuesOf == this) {
        linked_->valuesOf = nullptr;
    }
}

uint64_t GLProgram::linkCount() {
    return programsLinked;
}

GLProgram* GLProgram::createWithFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    auto* program = new GLProgram();
    if (!program->initSharedFromFiles(vertexFile, fragmentFile)) {
        // Drops the reference that `new` gave, so the failed program goes at once; on success
        // autoreleased takes charge of that reference.
        program->release();
        return nullptr;
    }
    return autoreleased(program);
}

GLProgram* GLProgram::createShared(const ProgramSources& sources) {
    auto* program = new GLProgram();
    if (!program->initShared(sources)) {
        program->release();
        return nullptr;
    }
    return autoreleased(program);
}

bool GLProgram::initShared(const ProgramSources& sources) {
    std::shared_ptr<LinkedProgram> linked = programCache::linkedProgram(sources);
    // Nothing has been changed yet, so a failure leaves the program with what it had before.
    if (!linked) {
        return false;
    }
    // The old LinkedProgram may live on with other users, so the claim on it is given up before
    // the pointer is replaced.
    if (linked_->valuesOf == this) {
        linked_->valuesOf = nullptr;
    }
    linked_ = std::move(linked);
    // The stored values are keyed by locations of the old program, which mean nothing in the new
    // one.
    ownUniforms_.clear();
    // As a program built step by step: current once it is looked up.
    useProgram(getProgramHandle());
    return true;
}

bool GLProgram::initSharedFromFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    const std::string vertex = shaderFileText(vertexFile);
    // A missing vertex file leaves the fragment text empty too, without reading the second file,
    // so the one test below covers both.
    const std::string fragment = vertex.empty() ? std::string() : shaderFileText(fragmentFile);
    if (fragment.empty()) {
        return false;
    }
    return initShared(standardSources(vertex.c_str(), fragment.c_str(), vertexFile, fragmentFile));
}

// Runs the step-by-step build on a temporary GLProgram and returns only its LinkedProgram. The
// temporary goes at return; the shared pointer keeps the GL program alive, with valuesOf still
// null because no value of its own was set.
std::shared_ptr<LinkedProgram> GLProgram::linkNew(const ProgramSources& sources) {
    RefPtr<GLProgram> program(new GLProgram());
    program->release();  // the RefPtr holds the only reference
    bool built = program->initFromSources(sources.vertex, sources.fragment, sources.vertexName, sources.fragmentName);
    if (built) {
        // Attribute indices are bound before link() because GL applies them only when a program is
        // linked.
        for (std::size_t i = 0; i < sources.attributeCount; ++i) {
            program->bindAttribLocation(sources.attributes[i].name, sources.attributes[i].index);
        }
        built = program->link();
    }
    if (!built) {
        return nullptr;
    }
    program->lookUpBuiltinUniforms();
    return program->linked_;
}

uint32_t GLProgram::getProgramHandle() const {
    return linked_->handle.get();
}

int32_t GLProgram::builtinLocation(BuiltinUniform uniform) const {
    return linked_->builtinLocations[uniform];
}

bool GLProgram::usesTime() const {
    return linked_->usesTime;
}

bool GLProgram::initFromSources(const char* vertexSource, const char* fragmentSource, const std::string& vertexName,
                                const std::string& fragmentName) {
    // A rebuild gets a fresh LinkedProgram instead of emptying the old one, which other GLPrograms
    // may still be drawing with. The cached locations and sent bytes go with the old one, so none
    // of them can be mistaken for the new program's.
    if (linked_->valuesOf == this) {
        linked_->valuesOf = nullptr;
    }
    linked_ = std::make_shared<LinkedProgram>();
    ownUniforms_.clear();
    linked_->vertexName = vertexName;
    linked_->fragmentName = fragmentName;
    linked_->handle.reset(glCreateProgram());
    vertexShader_.reset();
    fragmentShader_.reset();
    GLHandle<engine::deleteProgram>& program = linked_->handle;
    if (!program) {
        logMessage("SHADER PROGRAM COULD NOT BE CREATED: %s, %s", vertexName.c_str(), fragmentName.c_str());
        return false;
    }
    bool compiled = true;
    // A null source leaves its stage out. compileShader stands to the left of &&, so the fragment
    // shader is compiled even after the vertex shader failed and one run logs the errors of both.
    if (vertexSource) {
        compiled = compileShader(vertexShader_, GL_VERTEX_SHADER, vertexSource, vertexName) && compiled;
    }
    if (fragmentSource) {
        compiled = compileShader(fragmentShader_, GL_FRAGMENT_SHADER, fragmentSource, fragmentName) && compiled;
    }
    if (!compiled) {
        // A failed build leaves no GL object behind. With the handle at 0, a later link() logs and
        // fails, and bindAttribLocation does nothing.
        vertexShader_.reset();
        fragmentShader_.reset();
        program.reset();
        return false;
    }
    if (vertexShader_) {
        GL_CHECK(glAttachShader(program.get(), vertexShader_.get()));
    }
    if (fragmentShader_) {
        GL_CHECK(glAttachShader(program.get(), fragmentShader_.get()));
    }
    return true;
}

bool GLProgram::initFromFiles(const std::string& vertexFile, const std::string& fragmentFile) {
    const std::string vertex = shaderFileText(vertexFile);
    const std::string fragment = vertex.empty() ? std::string() : shaderFileText(fragmentFile);
    if (fragment.empty()) {
        return false;
    }
    return initFromSources(vertex.c_str(), fragment.c_str(), vertexFile, fragmentFile);
}

bool GLProgram::compileShader(GLHandle<deleteGLShader>& shader, uint32_t type, const char* source,
                              const std::string& name) {
    shader.reset(glCreateShader(type));
    if (!shader) {
        logMessage("SHADER COULD NOT BE CREATED: %s", name.c_str());
        return false;
    }
    // GL joins the strings in this order; the null length array tells it that each one ends at its
    // zero byte.
    const GLchar* strings[3] = {versionLine, builtinUniformHeader, source};
    GL_CHECK(glShaderSource(shader.get(), 3, strings, nullptr));
    GL_CHECK(glCompileShader(shader.get()));
    GLint status = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        // The info log is read before the reset, which deletes the shader it belongs to.
        logMessage("SHADER COMPILE FAILED: %s\n%s", name.c_str(), shaderInfoLog(shader.get()).c_str());
        shader.reset();
        return false;
    }
    return true;
}

// Takes effect at the next link, so a call after link() does not move an attribute of the program
// already linked.
void GLProgram::bindAttribLocation(const char* name, uint32_t index) {
    if (linked_->handle) {
        GL_CHECK(glBindAttribLocation(linked_->handle.get(), index, name));
    }
}

bool GLProgram::link() {
    GLHandle<engine::deleteProgram>& program = linked_->handle;
    if (!program) {
        logMessage("SHADER LINK FAILED: %s + %s: no program", linked_->vertexName.c_str(),
                   linked_->fragmentName.c_str());
        return false;
    }
    GL_CHECK(glLinkProgram(program.get()));
    ++programsLinked;
    // The shaders are not needed once the link has been tried, whichever way it went. GL only
    // marks an attached shader for deletion and frees it when the program goes.
    vertexShader_.reset();
    fragmentShader_.reset();
    GLint status = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        // Must come before the reset: the info log is asked for by the program's name.
        logProgramInfo("SHADER LINK FAILED");
        program.reset();
        return false;
    }
    return true;
}

void GLProgram::logProgramInfo(const char* what) {
    logMessage("%s: %s + %s\n%s", what, linked_->vertexName.c_str(), linked_->fragmentName.c_str(),
               programInfoLog(linked_->handle.get()).c_str());
}

void GLProgram::lookUpBuiltinUniforms() {
    LinkedProgram& linked = *linked_;
    const GLuint program = linked.handle.get();
    for (int i = 0; i < BuiltinUniformCount; ++i) {
        // Without a program each location becomes -1, which also makes usesTime false, so later
        // uploads send nothing.
        linked.builtinLocations[i] = program != 0 ? glGetUniformLocation(program, builtinUniformNames[i]) : -1;
    }
    linked.usesTime = linked.builtinLocations[UniformTime] != -1 || linked.builtinLocations[UniformSinTime] != -1 ||
                      linked.builtinLocations[UniformCosTime] != -1;
    // Makes the next uploadMatrices go past its quick comparison, since the locations may have
    // changed.
    linked.matricesKnown = false;
    if (program == 0) {
        return;
    }
    // glUniform calls act on the current program, so it is made current before the sampler is
    // pointed at texture unit 0.
    useProgram(program);
    const GLint unit = 0;
    if (updateUniformCache(linked.builtinLocations[UniformSampler], &unit, sizeof unit)) {
        GL_CHECK(glUniform1i(linked.builtinLocations[UniformSampler], unit));
    }
}

int32_t GLProgram::uniformLocation(const char* name) const {
    return linked_->handle ? glGetUniformLocation(linked_->handle.get(), name) : -1;
}

// Sends one value or array to the current program unless the same bytes were sent last. Integers
// have only the one-component form, the only one the setters make; any float shape not of 1, 2 or
// 3 components goes out as vec4.
void GLProgram::sendUniform(int32_t location, const UniformShape& shape, const void* bytes) {
    if (!updateUniformCache(location, bytes, shape.byteSize())) {
        return;
    }
    if (shape.isInt) {
        GL_CHECK(glUniform1iv(location, shape.count, static_cast<const GLint*>(bytes)));
        return;
    }
    const auto* values = static_cast<const GLfloat*>(bytes);
    switch (shape.components) {
        case 1:
            GL_CHECK(glUniform1fv(location, shape.count, values));
            break;
        case 2:
            GL_CHECK(glUniform2fv(location, shape.count, values));
            break;
        case 3:
            GL_CHECK(glUniform3fv(location, shape.count, values));
            break;
        default:
            GL_CHECK(glUniform4fv(location, shape.count, values));
            break;
    }
}

// Loads this object's values into the shared GL program when another user's may be there. It goes
// through each location that any user has set: one this object set gets its stored bytes, the
// others get zeros, the value GL gives a uniform at link. If A set a tint at location 3 and B
// never did, B's next draw finds zeros there and not A's tint. Built-in uniforms are not touched,
// as each draw uploads them.
void GLProgram::takeUniforms() {
    LinkedProgram& linked = *linked_;
    if (linked.valuesOf == this) {
        return;
    }
    linked.valuesOf = this;
    useProgram(linked.handle.get());
    // One block of 64 zero bytes serves the small values; a larger one gets a block of its own
    // size below.
    const std::vector<unsigned char> zeros(64, 0);
    for (const auto& [location, shape] : linked.ownUniformLocations) {
        auto own = std::find_if(ownUniforms_.begin(), ownUniforms_.end(),
                                [location](const OwnUniform& value) { return value.location == location; });
        if (own != ownUniforms_.end()) {
            sendUniform(location, shape, own->bytes.data());
        } else if (shape.byteSize() <= zeros.size()) {
            sendUniform(location, shape, zeros.data());
        } else {
            const std::vector<unsigned char> wide(shape.byteSize(), 0);
            sendUniform(location, shape, wide.data());
        }
    }
}

void GLProgram::setOwnUniform(const char* name, const UniformShape& shape, const void* bytes) {
    const int32_t location = uniformLocation(name);
    // A name the program lacks, or a count of 0 or less, ends here before `bytes` is read or the
    // current program changes.
    if (location < 0 || shape.count <= 0) {
        return;
    }
    // Loads the other stored values first, so that the program holds this object's full set once
    // the new value is sent.
    takeUniforms();
    // Still needed after takeUniforms, which returns without making the program current when this
    // object's values are already loaded.
    useProgram(linked_->handle.get());
    const auto* first = static_cast<const unsigned char*>(bytes);
    // A copy is kept because the caller's bytes need only last for this call, while takeUniforms
    // may have to send them again later.
    std::vector<unsigned char> value(first, first + shape.byteSize());
    auto own = std::find_if(ownUniforms_.begin(), ownUniforms_.end(),
                            [location](const OwnUniform& stored) { return stored.location == location; });
    if (own != ownUniforms_.end()) {
        own->bytes = std::move(value);
    } else {
        ownUniforms_.push_back(OwnUniform{location, std::move(value)});
    }
    std::vector<std::pair<int32_t, UniformShape>>& known = linked_->ownUniformLocations;
    auto entry = std::find_if(known.begin(), known.end(), [location](const auto& e) { return e.first == location; });
    if (entry == known.end()) {
        known.emplace_back(location, shape);
    } else if (entry->second.byteSize() < shape.byteSize()) {
        entry->second = shape;
    }
    sendUniform(location, shape, bytes);
}

void GLProgram::setUniform1f(const char* name, float value) {
    setOwnUniform(name, UniformShape{}, &value);
}

void GLProgram::setUniform1i(const char* name, int32_t value) {
    setOwnUniform(name, UniformShape{true, 1, 1}, &value);
}

void GLProgram::setUniform2f(const char* name, float x, float y) {
    const float values[2] = {x, y};
    setOwnUniform(name, UniformShape{false, 2, 1}, values);
}

void GLProgram::setUniform3f(const char* name, float x, float y, float z) {
    const float values[3] = {x, y, z};
    setOwnUniform(name, UniformShape{false, 3, 1}, values);
}

void GLProgram::setUniform4f(const char* name, float x, float y, float z, float w) {
    const float values[4] = {x, y, z, w};
    setOwnUniform(name, UniformShape{false, 4, 1}, values);
}

// Reads `count` floats from `values`, so the array must hold at least that many.
void GLProgram::setUniform1fv(const char* name, const float* values, int32_t count) {
    setOwnUniform(name, UniformShape{false, 1, count}, values);
}

void GLProgram::setUniform1iv(const char* name, const int32_t* values, int32_t count) {
    setOwnUniform(name, UniformShape{true, 1, count}, values);
}

// Compares raw bytes, so 0.0 and -0.0 count as different, and so does a change of size. The new
// bytes are stored before the caller uploads them: a caller that gets true and does not upload
// leaves the cache out of step with GL, and the next equal value would be skipped.
bool GLProgram::updateUniformCache(int32_t location, const void* bytes, std::size_t size) {
    if (location < 0) {
        return false;
    }
    // Kept with the GL program and not with this object, since GL holds one value per location
    // whichever user sent it.
    std::unordered_map<int32_t, std::vector<unsigned char>>& sent = linked_->sentValues;
    auto found = sent.find(location);
    if (found != sent.end()) {
        std::vector<unsigned char>& stored = found->second;
        if (stored.size() == size && std::memcmp(stored.data(), bytes, size) == 0) {
            return false;
        }
        stored.assign(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
        return true;
    }
    sent.emplace(location, std::vector<unsigned char>(static_cast<const unsigned char*>(bytes),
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
        // With no matrix hook both matrices are the identity, so positions reach the shader's
        // output unchanged by them.
        std::memcpy(projection, identityMatrix, sizeof projection);
        std::memcpy(modelView, identityMatrix, sizeof modelView);
    }
    float time = 0.0f;
    // The clock is asked only for a program that uses a time vector; otherwise the 0 passed on is
    // never sent.
    if (linked_->usesTime && hooks.frameTime) {
        time = static_cast<float>(hooks.frameTime());
    }
    uploadBuiltinUniforms(projection, modelView, time);
}

// Skips all work when both inputs match the last upload; the product depends on nothing else, so
// it cannot have changed either. lastMatrices holds the projection in its first 16 floats and the
// model-view in the next 16. If only the model-view changed, the per-location cache still drops
// the projection's upload.
void GLProgram::uploadMatrices(const float projection[16], const float modelView[16]) {
    constexpr std::size_t matrixBytes = 16 * sizeof(float);
    LinkedProgram& linked = *linked_;
    if (linked.matricesKnown && std::memcmp(linked.lastMatrices, projection, matrixBytes) == 0 &&
        std::memcmp(linked.lastMatrices + 16, modelView, matrixBytes) == 0) {
        return;
    }
    std::memcpy(linked.lastMatrices, projection, matrixBytes);
    std::memcpy(linked.lastMatrices + 16, modelView, matrixBytes);
    linked.matricesKnown = true;
    const int32_t projectionLocation = linked.builtinLocations[UniformPMatrix];
    if (updateUniformCache(projectionLocation, projection, matrixBytes)) {
        // GL_FALSE means no transpose: the matrices are already in GL's column-major order.
        GL_CHECK(glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection));
    }
    const int32_t modelViewLocation = linked.builtinLocations[UniformMVMatrix];
    if (updateUniformCache(modelViewLocation, modelView, matrixBytes)) {
        GL_CHECK(glUniformMatrix4fv(modelViewLocation, 1, GL_FALSE, modelView));
    }
    const int32_t productLocation = linked.builtinLocations[UniformMVPMatrix];
    if (productLocation >= 0) {
        float modelViewProjection[16];
        // Projection on the left, so a vertex goes through the model-view matrix first.
        multiplyMatrices(projection, modelView, modelViewProjection);
        if (updateUniformCache(productLocation, modelViewProjection, matrixBytes)) {
            GL_CHECK(glUniformMatrix4fv(productLocation, 1, GL_FALSE, modelViewProjection));
        }
    }
}

void GLProgram::uploadBuiltinUniforms(const float projection[16], const float modelView[16], float time) {
    // Comes first so that the draw has this object's own values, even if another user of the same
    // GL program drew last.
    takeUniforms();
    uploadMatrices(projection, modelView);
    const LinkedProgram& linked = *linked_;
    if (linked.usesTime) {
        // For time = 2 the rows are {0.2, 2, 4, 8}, {0.25, 0.5, 1, 0.909} and {0.25, 0.5, 1,
        // -0.416}.
        const float vectors[3][4] = {
            {time / 10.0f, time, time * 2.0f, time * 4.0f},
            {time / 8.0f, time / 4.0f, time / 2.0f, std::sin(time)},
            {time / 8.0f, time / 4.0f, time / 2.0f, std::cos(time)},
        };
        for (int i = 0; i < 3; ++i) {
            // Relies on UniformTime, UniformSinTime and UniformCosTime being consecutive in the
            // enum and in the order of the rows above. A vector the program does not use has
            // location -1, which the cache refuses.
            int32_t location = linked.builtinLocations[UniformTime + i];
            if (updateUniformCache(location, vectors[i], sizeof vectors[i])) {
                GL_CHECK(glUniform4f(location, vectors[i][0], vectors[i][1], vectors[i][2], vectors[i][3]));
            }
        }
    }
    int32_t randomLocation = linked.builtinLocations[UniformRandom01];
    // The test guards the draws as well as the upload: a program without U_Random01 takes no
    // numbers from the generator, while one with it takes four for each upload.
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
