/*
 * Tests how shader programs are compiled, linked and fed with built-in uniforms, by comparing the
 * engine's answers with what GL itself reports. Programs come from the shader cache, from files or
 * from the build helper. Uploads are then made to the current program and read back with
 * glGetUniformfv, so a skipped upload can be told from one that was sent. Log captures check that
 * failures are reported, and the fixture resets the shared hooks, caches and pool after each test.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DefaultShaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/ShaderCache.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// U_MVPMatrix is used here without a declaration, so the source compiles only with the text that
// GLProgram puts in front of it.
const char* const simpleVertex = R"(
attribute vec4 a_position;
void main() { gl_Position = U_MVPMatrix * a_position; }
)";

// Needs a GL context but no framebuffer of its own, as the tests read program state and uniforms
// rather than pixels.
class ShaderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
    }
    void TearDown() override {
        // A test may install a hook that captures its own local variables by reference. It has to
        // go before anything else can call it.
        renderHooks() = RenderHooks();
        ShaderCache::purge();
        FileUtils::destroyInstance();
        AutoreleasePoolStack::instance()->pop();
        if (!IsSkipped()) {
            // Compared only after the pool is popped, since tests leave programs made with
            // createWithFiles for the pool to release.
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    // A linked program from sources, or null with the failure logged.
    static RefPtr<GLProgram> build(const char* vertex, const char* fragment) {
        RefPtr<GLProgram> program(new GLProgram());
        program->release();  // the RefPtr holds the only reference
        // On failure the RefPtr goes out of scope with the only reference, so a half-built program
        // is destroyed here.
        if (!program->initFromSources(vertex, fragment)) {
            return {};
        }
        // GL applies attribute bindings at the next link, so this must come before link().
        program->bindAttribLocation("a_position", VertexAttribPosition);
        if (!program->link()) {
            return {};
        }
        // Uniform locations exist only once the program is linked.
        program->lookUpBuiltinUniforms();
        return program;
    }

    // Asks GL rather than the program's own cache. GL writes as many floats as the uniform has,
    // without knowing the vector's size, so count must be at least 16 for a mat4 and 4 for a vec4.
    static std::vector<float> uniformValues(GLProgram* program, int32_t location, int count) {
        std::vector<float> values(static_cast<std::size_t>(count));
        glGetUniformfv(program->getProgramHandle(), location, values.data());
        return values;
    }

    int64_t startObjects_ = 0;
};

// Walks the table of default shaders and checks each linked program against its own entry, so an
// added entry is covered without a change here.
TEST_F(ShaderProgramTest, AllDefaultProgramsCompileLinkAndBindTheirAttributes) {
    LogCapture log;
    ShaderCache* cache = ShaderCache::instance();
    ASSERT_NE(cache, nullptr);
    for (const DefaultShaderSource& source : defaultShaderSources) {
        SCOPED_TRACE(source.key);
        GLProgram* program = cache->programByName(source.key);
        ASSERT_NE(program, nullptr);
        GLuint handle = program->getProgramHandle();
        GLint linked = GL_FALSE;
        glGetProgramiv(handle, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        for (std::size_t i = 0; i < source.attributeCount; ++i) {
            // An attribute the shader does not use has no location and gives -1, so this also
            // catches a table entry that names an unused attribute.
            EXPECT_EQ(glGetAttribLocation(handle, source.attributes[i].name),
                      static_cast<GLint>(source.attributes[i].index));
        }
        EXPECT_NE(program->builtinLocation(UniformMVPMatrix), -1);
        EXPECT_FALSE(program->usesTime());
        GLint sampler = program->builtinLocation(UniformSampler);
        // Programs that draw without a texture have no sampler and are passed over. The unit
        // starts at -1 so that a query which writes nothing cannot pass as unit 0.
        if (sampler != -1) {
            GLint unit = -1;
            glGetUniformiv(handle, sampler, &unit);
            EXPECT_EQ(unit, 0);
        }
    }
    EXPECT_EQ(cache->programByName("ShaderUnknown"), nullptr);
    // One capture spans the whole loop and the unknown name, so asking for a name that is not
    // there must not log a failure either.
    EXPECT_FALSE(log.contains("FAILED")) << "a default program failed";
}

TEST_F(ShaderProgramTest, CompileAndLinkFailuresAreLoggedAndReported) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logged;
    };
    // Each case stops at another stage. A #version line must come before other code, so it fails
    // behind the text put in front of the source. The missing semicolon fails in the fragment
    // shader. The declared but undefined helper() compiles and is only missed at link.
    const Case cases[] = {
        {"own version line", "#version 120\nvoid main() { gl_Position = vec4(0.0); }\n",
         "void main() { gl_FragColor = vec4(1.0); }\n", "SHADER COMPILE FAILED: vertex source"},
        {"syntax error", simpleVertex, "void main() { gl_FragColor = vec4(1.0) }\n",
         "SHADER COMPILE FAILED: fragment source"},
        {"undefined function at link", "void helper();\nvoid main() { helper(); gl_Position = vec4(0.0); }\n",
         "void main() { gl_FragColor = vec4(1.0); }\n", "SHADER LINK FAILED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a line logged by an earlier one from satisfying this
        // check.
        LogCapture log;
        EXPECT_FALSE(build(c.vertex, c.fragment));
        EXPECT_TRUE(log.contains(c.logged));
    }
}

// The vertex file is valid throughout, so each failure belongs to the fragment file, and the log
// must name that file's path.
TEST_F(ShaderProgramTest, ShaderFilesMissingOrBrokenGiveNoProgram) {
    TempDir dir;
    std::string vertex = dir.write("Test.vsh", simpleVertex);
    std::string good = dir.write("good.fsh", "void main() { gl_FragColor = vec4(1.0); }\n");
    std::string bad = dir.write("bad.fsh", "void main() { gl_FragColor = oops; }\n");
    {
        LogCapture log;
        EXPECT_EQ(GLProgram::createWithFiles(vertex, dir.file("absent.fsh")), nullptr);
        EXPECT_TRUE(log.contains("SHADER FILE MISSING OR EMPTY: " + dir.file("absent.fsh")));
    }
    {
        LogCapture log;
        EXPECT_EQ(GLProgram::createWithFiles(vertex, bad), nullptr);
        EXPECT_TRUE(log.contains("SHADER COMPILE FAILED: " + bad));
    }
    GLProgram* program = GLProgram::createWithFiles(vertex, good);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->builtinLocation(UniformMVPMatrix), -1);
}

// Uses U_SinTime alone, so the program counts as using time although U_Time itself has no
// location. The same holds for U_Random01, which is why an upload must leave the generator's state
// untouched.
TEST_F(ShaderProgramTest, BuiltinUniformsGoThroughTheCache) {
    RefPtr<GLProgram> program = build(simpleVertex, "void main() { gl_FragColor = U_SinTime; }\n");
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->usesTime());
    EXPECT_EQ(program->builtinLocation(UniformTime), -1);
    EXPECT_EQ(program->builtinLocation(UniformRandom01), -1);

    // Matrices are column-major, with the translation in elements 12 to 14. Scaling by 2 and 3 and
    // moving by (5, 7) gives 2 * 5 = 10 in element 12 and 3 * 7 = 21 in element 13.
    const float projection[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1};
    visualRandom().seed(11);
    uint32_t randomState = visualRandom().state();
    // glUniform calls write to the current program, so it has to be made current before an upload.
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms(projection, modelView, 2.0f);
    EXPECT_EQ(visualRandom().state(), randomState) << "a program without U_Random01 draws no number";

    std::vector<float> mvp = uniformValues(program.get(), program->builtinLocation(UniformMVPMatrix), 16);
    EXPECT_FLOAT_EQ(mvp[0], 2.0f);
    EXPECT_FLOAT_EQ(mvp[12], 10.0f);
    EXPECT_FLOAT_EQ(mvp[13], 21.0f);
    std::vector<float> sinTime = uniformValues(program.get(), program->builtinLocation(UniformSinTime), 4);
    // For a time of 2 the four values are 2 / 8, 2 / 4, 2 / 2 and the sine of 2.
    EXPECT_EQ(sinTime, (std::vector<float>{0.25f, 0.5f, 1.0f, std::sin(2.0f)}));

    // The same values again need no upload; new ones do.
    EXPECT_FALSE(program->updateUniformCache(program->builtinLocation(UniformMVPMatrix), mvp.data(), 64));
    EXPECT_FALSE(program->updateUniformCache(program->builtinLocation(UniformSinTime), sinTime.data(), 16));
    sinTime[3] = 0.0f;
    EXPECT_TRUE(program->updateUniformCache(program->builtinLocation(UniformSinTime), sinTime.data(), 16));
    // A location of -1 means the program lacks the uniform, and the cache reports that there is
    // nothing to upload.
    EXPECT_FALSE(program->updateUniformCache(-1, sinTime.data(), 16));
}

// Unbatched sprites upload their matrices once per draw: repeated tops must
// cost no GL call, changed ones must arrive. A value written behind the
// program's back shows which uploads were skipped.
TEST_F(ShaderProgramTest, MatricesAreSentOnlyWhenATopChanged) {
    // Uses all three matrices, because GL drops a uniform that does not affect the result and its
    // location would be -1.
    const char* const usesAll = R"(
attribute vec4 a_position;
void main() { gl_Position = U_PMatrix * U_MVMatrix * a_position + U_MVPMatrix * a_position; }
)";
    RefPtr<GLProgram> program = build(usesAll, "void main() { gl_FragColor = vec4(1.0); }\n");
    ASSERT_TRUE(program);
    const int32_t mvpLocation = program->builtinLocation(UniformMVPMatrix);
    const int32_t mvLocation = program->builtinLocation(UniformMVMatrix);
    ASSERT_NE(mvpLocation, -1);
    ASSERT_NE(mvLocation, -1);
    const float projection[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 0, 1};
    // No product in this test contains a 9, so reading one back proves that the upload was
    // skipped.
    const float marker[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms(projection, modelView, 0.0f);
    EXPECT_FLOAT_EQ(uniformValues(program.get(), mvpLocation, 16)[12], 6.0f);

    // Written straight to GL, so the program still believes its own matrix is in place.
    glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, marker);
    program->uploadBuiltinUniforms(projection, modelView, 0.0f);
    EXPECT_FLOAT_EQ(uniformValues(program.get(), mvpLocation, 16)[12], 9.0f) << "same tops: nothing sent";

    // The new translation gives 2 * 5 = 10 in the combined matrix and overwrites the marker.
    modelView[12] = 5.0f;
    program->uploadBuiltinUniforms(projection, modelView, 0.0f);
    EXPECT_FLOAT_EQ(uniformValues(program.get(), mvpLocation, 16)[12], 10.0f);
    EXPECT_FLOAT_EQ(uniformValues(program.get(), mvLocation, 16)[12], 5.0f);

    // A new look-up forgets what was sent; the cache still skips equal values.
    glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, marker);
    // After this the tops count as unsent and are worked out again, but the result equals the
    // value cached for that location, so the marker stays.
    program->lookUpBuiltinUniforms();
    useProgram(program->getProgramHandle());
    program->uploadBuiltinUniforms(projection, modelView, 0.0f);
    EXPECT_FLOAT_EQ(uniformValues(program.get(), mvpLocation, 16)[12], 9.0f);
    // Changes the combined matrix to 2 * 1 = 2 in element 13, which differs from the cached value
    // and so must replace the marker.
    modelView[13] = 1.0f;
    program->uploadBuiltinUniforms(projection, modelView, 0.0f);
    EXPECT_FLOAT_EQ(uniformValues(program.get(), mvpLocation, 16)[13], 2.0f);
}

TEST_F(ShaderProgramTest, RandomUniformDrawsFourValuesFromTheGameGenerator) {
    RefPtr<GLProgram> program = build(simpleVertex, "void main() { gl_FragColor = U_Random01; }\n");
    ASSERT_TRUE(program);
    int hookCalls = 0;
    renderHooks().readMatrixTops = [&hookCalls](float p[16], float mv[16]) {
        ++hookCalls;
        for (int i = 0; i < 16; ++i) {
            // Elements 0, 5, 10 and 15 are the diagonal, so both matrices are the identity.
            p[i] = mv[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        }
    };
    visualRandom().seed(42);
    // A second generator with the same seed predicts the values. Nothing else may draw from
    // visualRandom() between seeding and the upload, or the two fall out of step.
    RandomGenerator expected(42);
    useProgram(program->getProgramHandle());
    // Without arguments the matrices come from the hook, which must be asked once for both of
    // them.
    program->uploadBuiltinUniforms();
    EXPECT_EQ(hookCalls, 1);
    std::vector<float> random = uniformValues(program.get(), program->builtinLocation(UniformRandom01), 4);
    for (float value : random) {
        // nextFraction() advances the generator, so this checks the order of the four components
        // as well as their values.
        EXPECT_FLOAT_EQ(value, expected.nextFraction());
    }
}

}  // namespace
