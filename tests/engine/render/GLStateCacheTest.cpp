/*
 * Checks which GL calls the state cache lets through by swapping its function table for lambdas
 * that append a line of text per call. A test sets some state, takes the recorded lines and
 * compares them with the exact sequence expected, so an extra, missing or reordered call fails it.
 * The cache is global and outlives a test, so the fixture makes it forget its state both before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <string>
#include <vector>

#include "engine/render/BlendDrawnUnder.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderHooks.h"

using namespace engine;

namespace {

// Records every GL call the cache issues, in order, instead of calling GL.
std::vector<std::string>* recorded = nullptr;

// Works only while a fixture is set up, because the pointer is null outside that time.
void record(const std::string& call) { recorded->push_back(call); }

GLStateCalls recordingCalls() {
    GLStateCalls gl{};
    gl.useProgram = [](uint32_t p) { record("useProgram " + std::to_string(p)); };
    gl.deleteProgram = [](uint32_t p) { record("deleteProgram " + std::to_string(p)); };
    // Blending is the only capability the tests expect, so another one shows up as "?" and breaks
    // the comparison.
    gl.enable = [](uint32_t c) { record(c == GL_BLEND ? "enable blend" : "enable ?"); };
    gl.disable = [](uint32_t c) { record(c == GL_BLEND ? "disable blend" : "disable ?"); };
    gl.blendFunc = [](uint32_t s, uint32_t d) { record("blendFunc " + std::to_string(s) + " " + std::to_string(d)); };
    gl.activeTexture = [](uint32_t u) { record("activeTexture " + std::to_string(u - GL_TEXTURE0)); };
    gl.bindTexture = [](uint32_t, uint32_t t) { record("bindTexture " + std::to_string(t)); };
    gl.deleteTexture = [](uint32_t t) { record("deleteTexture " + std::to_string(t)); };
    gl.enableVertexAttribArray = [](uint32_t i) { record("enableAttrib " + std::to_string(i)); };
    gl.disableVertexAttribArray = [](uint32_t i) { record("disableAttrib " + std::to_string(i)); };
    return gl;
}

class GLStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorded = &calls_;
        setGLStateCalls(recordingCalls());
        setBlendFuncSeparateCall([](uint32_t s, uint32_t d, uint32_t as, uint32_t ad) {
            record("blendFuncSeparate " + std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(as) +
                   " " + std::to_string(ad));
        });
        // Comes after the recorders are installed, so the test starts with nothing cached and its
        // first settings reach them.
        invalidateGLStateCache();
    }
    void TearDown() override {
        setBlendDrawnUnder(false);
        setBlendFuncSeparateCall(nullptr);
        invalidateGLStateCache();
        setGLStateCalls(defaultGLStateCalls());
        // Cleared last, once the recording functions have been replaced, so a call made by the
        // resets above still has a list to go into.
        recorded = nullptr;
    }
    // The calls made since the last take.
    std::vector<std::string> take() { return std::exchange(calls_, {}); }

    std::vector<std::string> calls_;
};

using Calls = std::vector<std::string>;

// The second round repeats the first exactly and must be silent. 770 and 771 are GL_SRC_ALPHA and
// GL_ONE_MINUS_SRC_ALPHA.
TEST_F(GLStateCacheTest, RepeatedSettingsMakeNoCall) {
    useProgram(7);
    bindTexture2D(3);
    setBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    enableVertexAttributes(VertexAttribFlagPosColorTex);
    EXPECT_EQ(take(), (Calls{"useProgram 7", "activeTexture 0", "bindTexture 3", "enable blend",
                             "blendFunc 770 771", "enableAttrib 0", "enableAttrib 1", "enableAttrib 2"}));

    useProgram(7);
    bindTexture2D(3);
    setBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    enableVertexAttributes(VertexAttribFlagPosColorTex);
    EXPECT_TRUE(take().empty());

    // A texture change selects unit 0 again although it is already active; an unchanged texture
    // skips both calls.
    useProgram(8);
    bindTexture2D(4);
    EXPECT_EQ(take(), (Calls{"useProgram 8", "activeTexture 0", "bindTexture 4"}));
}

// One and zero simply overwrite the target, so the cache switches blending off instead of setting
// a function.
TEST_F(GLStateCacheTest, OneZeroBlendPairTurnsBlendingOffOnce) {
    setBlendFunction(GL_ONE, GL_ZERO);
    setBlendFunction(GL_ONE, GL_ZERO);
    EXPECT_EQ(take(), (Calls{"disable blend"}));
    setBlendFunction(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(take(), (Calls{"enable blend", "blendFunc 770 771"}));
}

// Drawn under: a premultiplied or opaque source fills what the target has
// not yet covered and covers it; an additive one adds light there only;
// any other pair draws over as before. Switching forgets the pair, so the
// same pair set again reaches GL in the new way, and the old way is back
// after.
TEST_F(GLStateCacheTest, BlendPairsDrawnUnderFillWhatTheTargetLeavesUncovered) {
    // With the target's alpha at 0.25, a factor of ONE_MINUS_DST_ALPHA lets in 0.75 of the source.
    // The ending "0 1" leaves the target's alpha alone, so added light covers nothing.
    const std::string under = "blendFuncSeparate 773 1 ";  // ONE_MINUS_DST_ALPHA, ONE
    const struct {
        uint32_t source;
        uint32_t destination;
        Calls calls;
    } cases[] = {
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {"enable blend", under + "773 1"}},
        {GL_ONE, GL_ZERO, {"enable blend", under + "773 1"}},
        {GL_ONE, GL_ONE, {"enable blend", under + "0 1"}},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {"enable blend", "blendFunc 770 771"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " " + std::to_string(c.destination));
        // Sets the pair the ordinary way first and discards the calls, so that the identical pair
        // below would be silent if the switch did not forget it.
        setBlendFunction(c.source, c.destination);
        take();
        setBlendDrawnUnder(true);
        EXPECT_TRUE(blendDrawnUnder());
        setBlendFunction(c.source, c.destination);
        EXPECT_EQ(take(), c.calls);
        setBlendDrawnUnder(false);
        setBlendFunction(c.source, c.destination);
        const Calls over = take();
        ASSERT_FALSE(over.empty()) << "the pair is set again the old way";
        // Searching backwards from position 0 can match only at the start, so this says the last
        // call is not the separate form.
        EXPECT_EQ(over.back().rfind("blendFuncSeparate", 0), std::string::npos);
    }
}

TEST_F(GLStateCacheTest, AttributeFlagsNotGivenAreDisabledOnlyWhenOn) {
    enableVertexAttributes(VertexAttribFlagPosition | VertexAttribFlagTexCoords);
    EXPECT_EQ(take(), (Calls{"enableAttrib 0", "enableAttrib 2"}));
    enableVertexAttributes(VertexAttribFlagPosition | VertexAttribFlagColor);
    // Position stays on from the previous call and is therefore absent from the list.
    EXPECT_EQ(take(), (Calls{"enableAttrib 1", "disableAttrib 2"}));
    enableVertexAttributes(VertexAttribFlagNone);
    EXPECT_EQ(take(), (Calls{"disableAttrib 0", "disableAttrib 1"}));
}

TEST_F(GLStateCacheTest, DeletingCurrentNamesMakesTheNextBindIssueAgain) {
    bindTexture2D(5);
    useProgram(9);
    take();
    // A texture name reused by GL after deletion must be bound again.
    deleteTexture(5);
    bindTexture2D(5);
    deleteProgram(9);
    useProgram(9);
    EXPECT_EQ(take(), (Calls{"deleteTexture 5", "activeTexture 0", "bindTexture 5", "deleteProgram 9",
                             "useProgram 9"}));
    // Deleting a name that is not current keeps the cached one.
    deleteTexture(6);
    bindTexture2D(5);
    EXPECT_EQ(take(), (Calls{"deleteTexture 6"}));
}

TEST_F(GLStateCacheTest, InvalidateForgetsEverythingAndFreesMatrixStacks) {
    int stacksFreed = 0;
    renderHooks().freeMatrixStacks = [&stacksFreed] { ++stacksFreed; };
    useProgram(1);
    bindTexture2D(2);
    setBlendFunction(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    enableVertexAttributes(VertexAttribFlagPosition | VertexAttribFlagColor);
    take();

    invalidateGLStateCache();
    // The hook holds a reference to a local, and TearDown invalidates the cache again, so it must
    // be removed before the test ends.
    renderHooks().freeMatrixStacks = nullptr;
    EXPECT_EQ(stacksFreed, 1);
    useProgram(1);
    bindTexture2D(2);
    setBlendFunction(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Arrays are taken as off: asked-for ones are enabled, the others untouched.
    enableVertexAttributes(VertexAttribFlagPosition);
    EXPECT_EQ(take(), (Calls{"useProgram 1", "activeTexture 0", "bindTexture 2", "enable blend", "blendFunc 1 771",
                             "enableAttrib 0"}));
}

}  // namespace
