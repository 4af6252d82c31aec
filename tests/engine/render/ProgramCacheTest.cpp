#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderCache.h"
#include "support/GlTestContext.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

const char* const vertexText = R"(
attribute vec4 a_position;
void main() { gl_Position = U_MVPMatrix * a_position; }
)";
const char* const tintText = R"(
uniform vec4 tint;
uniform float lift;
void main() { gl_FragColor = tint + vec4(lift); }
)";
const char* const whiteText = "void main() { gl_FragColor = vec4(1.0); }\n";

const DefaultShaderAttribute positionAt0[1] = {{"a_position", VertexAttribPosition}};
const DefaultShaderAttribute positionAt2[1] = {{"a_position", VertexAttribTexCoords}};

ProgramSources sourcesOf(const char* fragment, const DefaultShaderAttribute* attributes = positionAt0,
                         const std::string& name = "test") {
    ProgramSources sources;
    sources.vertex = vertexText;
    sources.fragment = fragment;
    sources.vertexName = name + " vertex";
    sources.fragmentName = name + " fragment";
    sources.attributes = attributes;
    sources.attributeCount = 1;
    return sources;
}

// The program with the caller's reference the only one (out of the pool), so
// dropping it ends the program.
RefPtr<GLProgram> owned(GLProgram* program) {
    RefPtr<GLProgram> held(program);
    AutoreleasePoolStack::instance()->currentPool()->clear();
    return held;
}

RefPtr<GLProgram> shared(const ProgramSources& sources) {
    return owned(GLProgram::createShared(sources));
}

std::vector<float> valuesOf(GLProgram* program, const char* name, int count) {
    std::vector<float> values(static_cast<std::size_t>(count));
    glGetUniformfv(program->getProgramHandle(), program->uniformLocation(name), values.data());
    return values;
}

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        startObjects_ = Object::liveObjectCount();
    }
    void TearDown() override {
        programCache::setEnabled(true);
        ShaderCache::purge();
        FileUtils::destroyInstance();
        AutoreleasePoolStack::instance()->pop();
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    int64_t startObjects_ = 0;
};

TEST_F(ProgramCacheTest, TheSameSourcesAreLinkedOnceAndOtherSourcesApart) {
    const uint64_t linkedBefore = GLProgram::linkCount();
    RefPtr<GLProgram> first = shared(sourcesOf(tintText));
    RefPtr<GLProgram> again = shared(sourcesOf(tintText));
    RefPtr<GLProgram> renamed = shared(sourcesOf(tintText, positionAt0, "other names"));
    ASSERT_TRUE(first && again && renamed);
    EXPECT_EQ(GLProgram::linkCount(), linkedBefore + 1) << "asked for three times, linked once";
    EXPECT_NE(first.get(), again.get()) << "each user has a program object of its own";
    EXPECT_EQ(again->getProgramHandle(), first->getProgramHandle());
    EXPECT_EQ(renamed->getProgramHandle(), first->getProgramHandle()) << "names only label the logs";

    RefPtr<GLProgram> otherFragment = shared(sourcesOf(whiteText));
    RefPtr<GLProgram> otherBinding = shared(sourcesOf(tintText, positionAt2));
    ASSERT_TRUE(otherFragment && otherBinding);
    EXPECT_EQ(GLProgram::linkCount(), linkedBefore + 3);
    EXPECT_NE(otherFragment->getProgramHandle(), first->getProgramHandle());
    EXPECT_NE(otherBinding->getProgramHandle(), first->getProgramHandle());
    EXPECT_EQ(glGetAttribLocation(otherBinding->getProgramHandle(), "a_position"),
              static_cast<GLint>(VertexAttribTexCoords));

    // The game's effects ask by file name: the text of the files is the key.
    TempDir dir;
    dir.write("Pass.vsh", vertexText);
    dir.write("pass.fsh", tintText);
    FileUtils::instance()->setSearchPaths({dir.path() + "/"});
    const uint64_t linkedFiles = GLProgram::linkCount();
    RefPtr<GLProgram> fromFile = owned(GLProgram::createWithFiles("Pass.vsh", "pass.fsh"));
    RefPtr<GLProgram> fromFileAgain = owned(GLProgram::createWithFiles("Pass.vsh", "pass.fsh"));
    ASSERT_TRUE(fromFile && fromFileAgain);
    EXPECT_EQ(GLProgram::linkCount(), linkedFiles + 1) << "three attributes bound: not the one-attribute program";
    EXPECT_EQ(fromFileAgain->getProgramHandle(), fromFile->getProgramHandle());

    // Switched off, every request links a program of its own.
    programCache::setEnabled(false);
    const uint64_t linkedUncached = GLProgram::linkCount();
    RefPtr<GLProgram> fresh = shared(sourcesOf(tintText));
    RefPtr<GLProgram> freshAgain = shared(sourcesOf(tintText));
    ASSERT_TRUE(fresh && freshAgain);
    EXPECT_EQ(GLProgram::linkCount(), linkedUncached + 2);
    EXPECT_NE(fresh->getProgramHandle(), freshAgain->getProgramHandle());
}

// Users of one linked program each see only the values they set: the values
// go back in before a user draws or sets one, and a uniform only another user
// set reads zero, as in a program of one's own.
TEST_F(ProgramCacheTest, EachUserKeepsItsOwnUniformValues) {
    RefPtr<GLProgram> red = shared(sourcesOf(tintText));
    RefPtr<GLProgram> blue = shared(sourcesOf(tintText));
    RefPtr<GLProgram> unset = shared(sourcesOf(tintText));
    ASSERT_TRUE(red && blue && unset);
    ASSERT_EQ(red->getProgramHandle(), blue->getProgramHandle());
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto drawWith = [&](GLProgram* program) {
        useProgram(program->getProgramHandle());
        program->uploadBuiltinUniforms(identity, identity, 0.0f);
    };

    red->setUniform4f("tint", 1.0f, 0.0f, 0.0f, 1.0f);
    blue->setUniform4f("tint", 0.0f, 0.0f, 1.0f, 1.0f);
    blue->setUniform1f("lift", 0.25f);
    drawWith(red.get());
    EXPECT_EQ(valuesOf(red.get(), "tint", 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(valuesOf(red.get(), "lift", 1), std::vector<float>{0.0f}) << "only blue set the lift";
    drawWith(blue.get());
    EXPECT_EQ(valuesOf(blue.get(), "tint", 4), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(valuesOf(blue.get(), "lift", 1), std::vector<float>{0.25f});
    drawWith(unset.get());
    EXPECT_EQ(valuesOf(unset.get(), "tint", 4), (std::vector<float>(4, 0.0f)));

    // Setting one value brings the user's others back with it.
    red->setUniform1f("lift", 0.5f);
    EXPECT_EQ(valuesOf(red.get(), "tint", 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(valuesOf(red.get(), "lift", 1), std::vector<float>{0.5f});
    // A user gone leaves the others theirs.
    red = nullptr;
    drawWith(blue.get());
    EXPECT_EQ(valuesOf(blue.get(), "lift", 1), std::vector<float>{0.25f});
}

// The default programs made again after a purge (each display case's tear-down)
// come from the cache while the context lives on.
TEST_F(ProgramCacheTest, DefaultProgramsMadeAgainLinkNothing) {
    ASSERT_NE(ShaderCache::instance(), nullptr);
    const uint32_t handle = ShaderCache::instance()->programByName("ShaderPositionTextureColor")->getProgramHandle();
    ShaderCache::purge();
    const uint64_t linkedBefore = GLProgram::linkCount();
    ASSERT_NE(ShaderCache::instance(), nullptr);
    EXPECT_EQ(GLProgram::linkCount(), linkedBefore);
    EXPECT_EQ(ShaderCache::instance()->programByName("ShaderPositionTextureColor")->getProgramHandle(), handle);
}

// A context made anew numbers its programs from the start again: the cache
// must link anew there, and a program from the old context must not delete,
// when it goes, the name the new context gave another program.
TEST_F(ProgramCacheTest, ANewContextLinksAgainAndLeavesTheOldNamesAlone) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext original = SDL_GL_GetCurrentContext();
    ASSERT_NE(window, nullptr);
    RefPtr<GLProgram> old = shared(sourcesOf(tintText));
    ASSERT_TRUE(old);
    const uint32_t oldHandle = old->getProgramHandle();

    SDL_GLContext fresh = SDL_GL_CreateContext(window);
    if (fresh == nullptr) {
        GTEST_SKIP() << "no second GL context: " << SDL_GetError();
    }
    invalidateGLStateCache();
    programCache::newGLContext();
    const uint64_t linkedBefore = GLProgram::linkCount();
    RefPtr<GLProgram> remade = shared(sourcesOf(tintText));
    ASSERT_TRUE(remade);
    EXPECT_EQ(GLProgram::linkCount(), linkedBefore + 1) << "linked again in the new context";
    const uint32_t newHandle = remade->getProgramHandle();
    EXPECT_EQ(glIsProgram(newHandle), GL_TRUE);
    old = nullptr;  // its name belongs to the dead context; it may equal newHandle
    EXPECT_EQ(glIsProgram(newHandle), GL_TRUE) << "the old program deleted a name of the new context";
    remade->setUniform1f("lift", 0.75f);
    EXPECT_EQ(valuesOf(remade.get(), "lift", 1), std::vector<float>{0.75f});
    remade = nullptr;

    programCache::newGLContext();
    SDL_GL_MakeCurrent(window, original);
    SDL_GL_DeleteContext(fresh);
    invalidateGLStateCache();
    EXPECT_EQ(glIsProgram(oldHandle), GL_TRUE) << "the original context's program was left undeleted";
    RefPtr<GLProgram> back = shared(sourcesOf(tintText));
    ASSERT_TRUE(back);
    EXPECT_EQ(glIsProgram(back->getProgramHandle()), GL_TRUE);
}

}  // namespace
