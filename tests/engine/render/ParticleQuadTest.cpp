/*
 * Tests a particle system's path from property list to pixels: loading or refusing the file,
 * finding its texture, choosing the blend, filling quads, drawing them, and sharing one atlas with
 * other systems in a batch. The helpers at the top build property lists, PNGs and embedded texture
 * data in memory, and the fixture puts files into a temporary folder that the engine searches.
 * Many tests set particle state by hand between updates, so the expected indices, corners and
 * pixel counts can be worked out exactly. The fixture compares the number of live engine objects
 * before and after a test, so a leaked reference fails it.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "ImageFixtures.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ParticleBatchNode.h"
#include "engine/render/ParticleSystemQuad.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureCache.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"
#include "support/OffscreenTarget.h"
#include "support/TempDir.h"

using namespace engine;
using namespace render_fixtures;
using testing_support::LogCapture;
using testing_support::OffscreenTarget;
using testing_support::TempDir;

namespace {

using Keys = std::map<std::string, std::string>;

// Values of a small, valid gravity emitter; tests override single keys.
Keys baseKeys() {
    // Each value is a complete XML element, so an override can change its type as well as its
    // number. The radius keys are present although emitterType is 0: changing that one key gives a
    // complete radius emitter, and the gravity test can show that they are ignored.
    return {
        {"maxParticles", "<integer>40</integer>"},
        {"angle", "<real>30</real>"},
        {"angleVariance", "<real>5</real>"},
        {"duration", "<real>-1</real>"},
        {"blendFuncSource", "<integer>770</integer>"},
        {"blendFuncDestination", "<integer>1</integer>"},
        {"startColorRed", "<real>0.1</real>"},
        {"startColorGreen", "<real>0.2</real>"},
        {"startColorBlue", "<real>0.3</real>"},
        {"startColorAlpha", "<real>0.4</real>"},
        {"startColorVarianceRed", "<real>0.01</real>"},
        {"startColorVarianceGreen", "<real>0.02</real>"},
        {"startColorVarianceBlue", "<real>0.03</real>"},
        {"startColorVarianceAlpha", "<real>0.04</real>"},
        {"finishColorRed", "<real>0.5</real>"},
        {"finishColorGreen", "<real>0.6</real>"},
        {"finishColorBlue", "<real>0.7</real>"},
        {"finishColorAlpha", "<real>0.8</real>"},
        {"finishColorVarianceRed", "<real>0.05</real>"},
        {"finishColorVarianceGreen", "<real>0.06</real>"},
        {"finishColorVarianceBlue", "<real>0.07</real>"},
        {"finishColorVarianceAlpha", "<real>0.08</real>"},
        {"startParticleSize", "<real>12</real>"},
        {"startParticleSizeVariance", "<real>2</real>"},
        {"finishParticleSize", "<real>-1</real>"},
        {"finishParticleSizeVariance", "<real>1</real>"},
        {"sourcePositionx", "<real>160</real>"},
        {"sourcePositiony", "<real>240</real>"},
        {"sourcePositionVariancex", "<real>7</real>"},
        {"sourcePositionVariancey", "<real>8</real>"},
        {"rotationStart", "<real>10</real>"},
        {"rotationStartVariance", "<real>11</real>"},
        {"rotationEnd", "<real>20</real>"},
        {"rotationEndVariance", "<real>21</real>"},
        {"emitterType", "<integer>0</integer>"},
        {"gravityx", "<real>3</real>"},
        {"gravityy", "<real>-9</real>"},
        {"speed", "<real>100</real>"},
        {"speedVariance", "<real>10</real>"},
        {"radialAcceleration", "<real>-5</real>"},
        {"radialAccelVariance", "<real>1</real>"},
        {"tangentialAcceleration", "<real>6</real>"},
        {"tangentialAccelVariance", "<real>2</real>"},
        {"rotationIsDir", "<true/>"},
        {"maxRadius", "<real>90</real>"},
        {"maxRadiusVariance", "<real>9</real>"},
        {"minRadius", "<real>30</real>"},
        {"minRadiusVariance", "<real>3</real>"},
        {"rotatePerSecond", "<real>45</real>"},
        {"rotatePerSecondVariance", "<real>4</real>"},
        {"particleLifespan", "<real>2</real>"},
        {"particleLifespanVariance", "<real>0.5</real>"},
        {"textureFileName", "<string>dot.png</string>"},
    };
}

// Keys and values go in verbatim, without XML escaping, so they must already be valid markup. The
// map is sorted, which makes the text the same for the same keys.
std::string plistText(const Keys& keys) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) {
        text += "  <key>" + key + "</key>\n  " + value + "\n";
    }
    return text + "</dict>\n</plist>\n";
}

// A w x h RGBA PNG, every pixel (r, g, b, a).
Bytes solidPng(uint32_t w, uint32_t h, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    // One row is w * 4 bytes and is repeated h times. The 8 and 6 passed on are PNG's bit depth
    // and its colour type for RGBA, so they have to match the four bytes added per pixel.
    std::string row;
    for (uint32_t x = 0; x < w; ++x) {
        row += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b), static_cast<char>(a)};
    }
    return makePng(w, h, 8, 6, std::vector<std::string>(h, row));
}

// Packs three bytes into 24 bits and writes them as four 6-bit letters. Bytes missing at the end
// count as zero and their letters become '='. The single byte 'n' (0x6E) gives the chunk 0x6E0000,
// the letter numbers 27 and 32, and so "bg==". Empty input gives an empty string.
std::string base64(const Bytes& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t chunk = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += alphabet[(chunk >> 18) & 63];
        out += alphabet[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[chunk & 63] : '=';
    }
    return out;
}

// Compresses in a single deflate call, which works because the output buffer is sized from
// deflateBound before the call and cut to total_out afterwards.
Bytes gzipped(const Bytes& bytes) {
    z_stream stream{};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer instead of its own;
    // without the 16 the result would not be gzip data.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, bytes.size()) + 32);
    // The cast is needed where zlib declares next_in without const; deflate does not write to its
    // input.
    stream.next_in = const_cast<unsigned char*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Gives each test a fresh FileUtils, a temporary folder and an autorelease pool, then tears the
// singletons down and checks that the live object count is back where it began. RefPtrs local to a
// test body are gone before TearDown runs, so what is still counted there is held by a pool, a
// cache or a leak.
class ParticleQuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        // TearDown pops the pool, so the next test usually finds none and pushes its own.
        if (!AutoreleasePoolStack::instance()->currentPool()) {
            AutoreleasePoolStack::instance()->push();
        }
        // Taken before the test creates its textures and systems, so TearDown can expect exactly
        // this number again.
        startObjects_ = Object::liveObjectCount();
        FileUtils::destroyInstance();
        // The temporary folder is listed ahead of the asset folder. Tests can therefore name their
        // own files without a path, while the game's particle files remain reachable.
        FileUtils::instance()->setSearchPaths({dir_.path() + "/", TESSARY_ASSETS_DIR});
        // Width and height differ, so a mix-up of u and v shows in the texture coordinates. Opaque
        // white keeps a drawn particle's colour equal to its own colour.
        writeFile(dir_.file("dot.png"), solidPng(8, 4, 255, 255, 255, 255));
        // Makes the engine forget the GL state it remembers from an earlier test, which may no
        // longer match the context.
        invalidateGLStateCache();
    }
    // The order matters: popping the pool drops the autoreleased references, the caches then let
    // go of theirs, and the count comes last. Counting earlier would report objects that are
    // merely waiting to be released.
    void TearDown() override {
        testing_support::resetProjection();
        AutoreleasePoolStack::instance()->pop();
        TextureCache::releaseInstance();
        Configuration::purge();
        ShaderCache::purge();
        NotificationCenter::purge();
        FileUtils::destroyInstance();
        // A skipped test may have stopped before startObjects_ was taken, so there is nothing to
        // compare with.
        if (!IsSkipped()) {
            EXPECT_EQ(Object::liveObjectCount(), startObjects_);
        }
    }

    // The returned path goes straight into createFromFile, so the system is loaded by full path
    // and not through a search.
    std::string writePlist(const std::string& name, const Keys& keys) const {
        return dir_.write(name, plistText(keys));
    }
    // Takes the map by value, so the caller's keys stay as they are and calls can be nested.
    // Assignment through the index replaces an existing key or adds a new one, which is how
    // textureImageData gets in.
    static Keys with(Keys keys, const std::string& key, const std::string& value) {
        keys[key] = value;
        return keys;
    }
    // Also works on a copy; erasing a key that is not there changes nothing.
    static Keys without(Keys keys, const std::string& key) {
        keys.erase(key);
        return keys;
    }

    // A system of `total` particles with the test texture, emitting nothing yet.
    static RefPtr<ParticleSystemQuad> quadSystem(uint32_t total) {
        // The RefPtr keeps the system alive on its own, so a test can still inspect it after a
        // batch has removed it.
        RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createWithTotalParticles(total));
        system->setTexture(TextureCache::instance()->addImage("dot.png"));
        // Ten seconds is far longer than the updates in these tests, so a particle dies only where
        // a test shortens its life.
        system->setLife(10.0f);
        system->setDuration(ParticleSystem::durationInfinity);
        // Start and end size are both 4, so a particle's square reaches 2 units to each side of
        // its position and covers 16 pixels under the pixel projection.
        system->setStartSize(4.0f);
        system->setEndSize(ParticleSystem::startSizeEqualToEndSize);
        system->setStartColor({1, 1, 1, 1});
        system->setEndColor({1, 1, 1, 1});
        system->setPositionType(ParticlePositionGrouped);
        return system;
    }

    // Lives as long as the fixture object, so the files outlast the test body and TearDown.
    TempDir dir_;
    // Live engine objects at the end of the preparation in SetUp; TearDown compares against it.
    int64_t startObjects_ = 0;
};

// Most values in the list differ from one another, so a value stored in the wrong field is likely
// to show up here.
TEST_F(ParticleQuadTest, PropertyListSetsEveryGravityValue) {
    RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createFromFile(writePlist("spray.plist", baseKeys())));
    ASSERT_NE(system.get(), nullptr);
    EXPECT_EQ(system->getPlistFile(), dir_.file("spray.plist"));
    EXPECT_EQ(system->getTotalParticles(), 40u);
    EXPECT_EQ(system->getAllocatedCount(), 40u);
    EXPECT_FLOAT_EQ(system->getAngle(), 30.0f);
    EXPECT_FLOAT_EQ(system->getAngleVar(), 5.0f);
    EXPECT_FLOAT_EQ(system->getDuration(), -1.0f);
    // The file gives the raw GL numbers 770 and 1, which are GL_SRC_ALPHA and GL_ONE. This pair
    // counts as additive.
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_EQ(system->getStartColor(), (RgbaColorF{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(system->getStartColorVar(), (RgbaColorF{0.01f, 0.02f, 0.03f, 0.04f}));
    EXPECT_EQ(system->getEndColor(), (RgbaColorF{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(system->getEndColorVar(), (RgbaColorF{0.05f, 0.06f, 0.07f, 0.08f}));
    EXPECT_FLOAT_EQ(system->getStartSize(), 12.0f);
    EXPECT_FLOAT_EQ(system->getStartSizeVar(), 2.0f);
    EXPECT_FLOAT_EQ(system->getEndSize(), -1.0f);
    EXPECT_FLOAT_EQ(system->getEndSizeVar(), 1.0f);
    // The source position places the node; the source-position field stays (0, 0).
    EXPECT_EQ(system->getPosition(), Point(160.0f, 240.0f));
    EXPECT_EQ(system->getSourcePosition(), Point());
    EXPECT_EQ(system->getPosVar(), Point(7.0f, 8.0f));
    EXPECT_FLOAT_EQ(system->getStartSpin(), 10.0f);
    EXPECT_FLOAT_EQ(system->getStartSpinVar(), 11.0f);
    EXPECT_FLOAT_EQ(system->getEndSpin(), 20.0f);
    EXPECT_FLOAT_EQ(system->getEndSpinVar(), 21.0f);
    EXPECT_EQ(system->getEmitterMode(), ParticleModeGravity);
    EXPECT_EQ(system->getGravity(), Point(3.0f, -9.0f));
    EXPECT_FLOAT_EQ(system->getSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(system->getSpeedVar(), 10.0f);
    EXPECT_FLOAT_EQ(system->getRadialAccel(), -5.0f);
    EXPECT_FLOAT_EQ(system->getRadialAccelVar(), 1.0f);
    EXPECT_FLOAT_EQ(system->getTangentialAccel(), 6.0f);
    EXPECT_FLOAT_EQ(system->getTangentialAccelVar(), 2.0f);
    EXPECT_TRUE(system->getRotationIsDir());
    // Radius values are read only in radius mode.
    EXPECT_FLOAT_EQ(system->getStartRadius(), 0.0f);
    EXPECT_FLOAT_EQ(system->getLife(), 2.0f);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
    // The file has no rate of its own: it follows from the particle count and the lifespan, 40 / 2
    // = 20 a second.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20.0f);
    ASSERT_NE(system->getTexture(), nullptr);
    // Asking the cache for the same picture returns the same object, which shows that the system's
    // texture came from the cache and was not loaded privately.
    EXPECT_EQ(system->getTexture(), TextureCache::instance()->addImage("dot.png"));
    // The same dot.png turns this on under the default blend. Here the file's source factor
    // GL_SRC_ALPHA already multiplies by alpha while blending, so premultiplied colours would be
    // darkened twice.
    EXPECT_FALSE(system->getOpacityModifyRGB());
    EXPECT_EQ(system->getShaderProgram(), ShaderCache::instance()->programByName("ShaderPositionTextureColor"));
}

// Changes just emitterType, so the radius values must come from the keys that the gravity test
// ignores: the maximum radius becomes the start radius and the minimum the end radius.
TEST_F(ParticleQuadTest, PropertyListSetsRadiusValuesAndForcesTheEndRadiusVarianceToZero) {
    RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createFromFile(
        writePlist("swirl.plist", with(baseKeys(), "emitterType", "<integer>1</integer>"))));
    ASSERT_NE(system.get(), nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleModeRadius);
    EXPECT_FLOAT_EQ(system->getStartRadius(), 90.0f);
    EXPECT_FLOAT_EQ(system->getStartRadiusVar(), 9.0f);
    EXPECT_FLOAT_EQ(system->getEndRadius(), 30.0f);
    // The file asks for a variance of 3 here, but it is not taken over.
    EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 0.0f);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 45.0f);
    EXPECT_FLOAT_EQ(system->getRotatePerSecondVar(), 4.0f);
    // Gravity values are not read in radius mode.
    EXPECT_FLOAT_EQ(system->getSpeed(), 0.0f);
    EXPECT_EQ(system->getGravity(), Point());
}

// Changes one or two keys of a valid file per case, so the expected log line can be tied to that
// change. A refusal must return null, say why and leave no object behind.
TEST_F(ParticleQuadTest, FaultyPropertyListsAreRefusedWithALogLine) {
    struct Case {
        const char* name;
        Keys keys;
        // A part of the expected log line; contains() is enough, so the rest of the wording may
        // change.
        const char* logged;
    };
    // The three embedded-data cases fail one decoding step later each time: a lone "A" holds 6
    // bits and cannot make a byte, a bare PNG is good base64 but not gzip, and the packed word
    // "nope" inflates but is no picture. They leave out textureFileName so that no named picture
    // can stand in.
    const Case cases[] = {
        {"type2.plist", with(baseKeys(), "emitterType", "<integer>2</integer>"), "UNKNOWN EMITTER TYPE 2"},
        {"nolife.plist", with(baseKeys(), "particleLifespan", "<real>0</real>"), "NO LIFESPAN"},
        {"nolife2.plist", without(baseKeys(), "particleLifespan"), "NO LIFESPAN"},
        {"negative.plist", with(baseKeys(), "maxParticles", "<integer>-5</integer>"), "BAD PARTICLE COUNT -5"},
        {"huge.plist", with(baseKeys(), "maxParticles", "<integer>20000</integer>"), "20000 PARTICLES REFUSED"},
        {"notexture.plist", with(baseKeys(), "textureFileName", "<string>missing.png</string>"),
         "PARTICLE FILE HAS NO TEXTURE"},
        {"notexture2.plist", without(baseKeys(), "textureFileName"), "PARTICLE FILE HAS NO TEXTURE"},
        {"badbase64.plist",
         with(without(baseKeys(), "textureFileName"), "textureImageData", "<string>A</string>"), "NOT BASE64"},
        {"notgzip.plist",
         with(without(baseKeys(), "textureFileName"), "textureImageData",
              "<string>" + base64(solidPng(2, 2, 1, 2, 3, 4)) + "</string>"),
         "DOES NOT INFLATE"},
        {"notimage.plist",
         with(without(baseKeys(), "textureFileName"), "textureImageData",
              "<string>" + base64(gzipped(Bytes{'n', 'o', 'p', 'e'})) + "</string>"),
         "NOT AN IMAGE"},
    };
    // The caches a creation may start live on; only the failed system must go.
    ShaderCache::instance();
    TextureCache::instance();
    NotificationCenter::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // Counted anew for each case and compared without popping the pool in between. A refused
        // system that was merely autoreleased would still be alive and fail the comparison, so it
        // has to be gone by the time createFromFile returns.
        const int64_t live = Object::liveObjectCount();
        EXPECT_EQ(ParticleSystemQuad::createFromFile(writePlist(c.name, c.keys)), nullptr);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(Object::liveObjectCount(), live);
    }

    LogCapture log;
    EXPECT_EQ(ParticleSystemQuad::createFromFile("absent.plist"), nullptr);
    EXPECT_TRUE(log.contains("PARTICLE FILE COULD NOT BE READ: absent.plist"));
    // This file exists and can be read, but does not parse. Only the null result is checked here,
    // not a log line.
    dir_.write("garbage.plist", "not a property list");
    EXPECT_EQ(ParticleSystemQuad::createFromFile("garbage.plist"), nullptr);
}

// If the list lies in a folder, that folder replaces the one in the texture name: "fx/spark.png"
// in effects/boom.plist becomes effects/spark.png, 4 pixels wide. A list named without a folder
// keeps the name as written and gets fx/spark.png, 2 pixels wide.
TEST_F(ParticleQuadTest, TextureNameMovesIntoTheFolderOfThePropertyList) {
    // Told apart by their widths.
    std::filesystem::create_directories(dir_.file("effects"));
    std::filesystem::create_directories(dir_.file("fx"));
    writeFile(dir_.file("effects/spark.png"), solidPng(4, 4, 255, 0, 0, 255));
    writeFile(dir_.file("fx/spark.png"), solidPng(2, 2, 0, 255, 0, 255));
    // Exists only in effects, so a bare name must gain the list's folder to be found.
    writeFile(dir_.file("effects/plain.png"), solidPng(16, 4, 0, 0, 255, 255));
    Keys keys = with(baseKeys(), "textureFileName", "<string>fx/spark.png</string>");
    dir_.write("effects/boom.plist", plistText(keys));
    dir_.write("boom.plist", plistText(keys));
    dir_.write("effects/plain.plist", plistText(with(keys, "textureFileName", "<string>plain.png</string>")));

    RefPtr<ParticleSystemQuad> inFolder(ParticleSystemQuad::createFromFile("effects/boom.plist"));
    ASSERT_NE(inFolder.get(), nullptr);
    EXPECT_EQ(inFolder->getTexture()->getPixelsWide(), 4u);
    RefPtr<ParticleSystemQuad> atTop(ParticleSystemQuad::createFromFile("boom.plist"));
    ASSERT_NE(atTop.get(), nullptr);
    EXPECT_EQ(atTop->getTexture()->getPixelsWide(), 2u);
    RefPtr<ParticleSystemQuad> bare(ParticleSystemQuad::createFromFile("effects/plain.plist"));
    ASSERT_NE(bare.get(), nullptr);
    EXPECT_EQ(bare->getTexture()->getPixelsWide(), 16u);
}

TEST_F(ParticleQuadTest, EmbeddedTextureDataIsBase64OfGzip) {
    // The picture is compressed first and encoded second; the loader undoes the two steps in
    // reverse order.
    const std::string data = "<string>" + base64(gzipped(solidPng(4, 2, 255, 255, 255, 128))) + "</string>";
    Keys keys = with(without(baseKeys(), "textureFileName"), "textureImageData", data);
    RefPtr<ParticleSystemQuad> first(ParticleSystemQuad::createFromFile(writePlist("a.plist", keys)));
    ASSERT_NE(first.get(), nullptr);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->getTexture()->getPixelsWide(), 4u);

    // Two files without a texture name do not share one cached picture.
    const std::string other = "<string>" + base64(gzipped(solidPng(8, 2, 255, 0, 0, 255))) + "</string>";
    // Only the data differs from the first list. Width 8 instead of 4 proves that the second
    // system did not receive the picture cached for the first.
    RefPtr<ParticleSystemQuad> second(
        ParticleSystemQuad::createFromFile(writePlist("b.plist", with(keys, "textureImageData", other))));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_EQ(second->getTexture()->getPixelsWide(), 8u);

    // A name that cannot be loaded keys the embedded picture.
    RefPtr<ParticleSystemQuad> named(ParticleSystemQuad::createFromFile(
        writePlist("c.plist", with(keys, "textureFileName", "<string>embedded_dot.png</string>"))));
    ASSERT_NE(named.get(), nullptr);
    // The key is the name after it was moved into the list's folder, so later requests for that
    // path find the embedded picture although no such file exists.
    EXPECT_EQ(TextureCache::instance()->textureForKey(dir_.file("embedded_dot.png")), named->getTexture());
}

// Walks one system through a premultiplied texture, a straight one and a custom blend. Only the
// two standard blends follow the texture; the flag for premultiplying colours changes together
// with them.
TEST_F(ParticleQuadTest, BlendFollowsTheTexturesPremultipliedAlpha) {
    RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createWithTotalParticles(4));
    ASSERT_NE(system.get(), nullptr);
    // A PNG with alpha decodes premultiplied: the default blend stays and colours get premultiplied.
    system->setTexture(TextureCache::instance()->addImage("dot.png"));
    EXPECT_TRUE(system->getOpacityModifyRGB());
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    // Leaving additive mode picks the blend that fits the current texture: GL_ONE as the source
    // factor here, GL_SRC_ALPHA for the straight texture below.
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}));

    // Straight colours need the source alpha.
    RefPtr<Texture2D> straight(new Texture2D());
    // The RefPtr holds its own reference, so the one that came with new is given back. Without
    // this the texture would outlive the test and upset the object count.
    straight->release();
    const unsigned char white[4] = {255, 255, 255, 255};
    ASSERT_TRUE(straight->initWithData(white, Texture2D::RGBA8888, 1, 1, Size(1, 1)));
    system->setTexture(straight.get());
    EXPECT_FALSE(system->getOpacityModifyRGB());
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    // Another blend is left alone by a texture change.
    system->setBlendFunc(BlendFunc{GL_ONE, GL_ONE});
    system->setTexture(TextureCache::instance()->addImage("dot.png"));
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));
}

TEST_F(ParticleQuadTest, QuadsCarryTheParticlesColourCornersAndTextureRect) {
    RefPtr<ParticleSystemQuad> system = quadSystem(4);
    // The rect spans x from 2 to 6 and y from 1 to 3 in an 8 x 4 texture, so u runs from 2/8 =
    // 0.25 to 6/8 = 0.75 and v from 1/4 = 0.25 to 3/4 = 0.75. The quad's bottom corners get the
    // larger v because y counts from the top of the picture.
    system->setTextureWithRect(system->getTexture(), Rect(2.0f, 1.0f, 4.0f, 2.0f));
    // A reference into the system's own array, so the later updateQuadWithParticle calls show
    // through it without fetching it again.
    const SpriteQuad& quad = system->quads()[0];
    // The texture is 8 x 4 pixels.
    EXPECT_FLOAT_EQ(quad.bl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 0.75f);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 0.75f);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.v, 0.25f);
    // The last quad is checked as well, since the rect has to reach all four and not just the
    // first.
    EXPECT_FLOAT_EQ(system->quads()[3].tl.texCoords.v, 0.25f);

    Particle particle{};
    particle.size = 4.0f;
    particle.rotation = 90.0f;
    particle.color = {1.0f, 0.5f, 0.0f, 0.5f};
    system->updateQuadWithParticle(particle, Point(10.0f, 20.0f));
    // Rotation is clockwise in degrees. The bottom left corner starts at (-2, -2) from the centre
    // and turns by 90 to (-2, 2), so around (10, 20) it lands on (8, 22); the top right one goes
    // from (2, 2) to (2, -2), giving (12, 18). The tolerance allows for rounding in the sine and
    // cosine.
    EXPECT_NEAR(quad.bl.vertices.x, 8.0f, 1e-5f);
    EXPECT_NEAR(quad.bl.vertices.y, 22.0f, 1e-5f);
    EXPECT_NEAR(quad.tr.vertices.x, 12.0f, 1e-5f);
    EXPECT_NEAR(quad.tr.vertices.y, 18.0f, 1e-5f);
    // Premultiplied by alpha (the texture is premultiplied).
    EXPECT_EQ(quad.br.colors, (RgbaColor{127, 63, 0, 127}));

    particle.rotation = 0.0f;
    // Colours are now written without the alpha factor. Green 0.5 * 255 = 127.5 is cut to 127,
    // where the premultiplied quad above had 0.5 * 0.5 * 255 = 63.75 cut to 63.
    system->setOpacityModifyRGB(false);
    system->updateQuadWithParticle(particle, Point(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(quad.tl.vertices.x, 8.0f);
    EXPECT_FLOAT_EQ(quad.tl.vertices.y, 22.0f);
    EXPECT_EQ(quad.tl.colors, (RgbaColor{255, 127, 0, 127}));
}

// Places three particles by hand in a system with room for 100 and counts the lit pixels, which
// shows that the draw uses the number of live particles and not the capacity.
TEST_F(ParticleQuadTest, DrawCoversOnlyTheParticlesOfTheLastUpdate) {
    OffscreenTarget target(32, 32);
    target.bind();
    glEnable(GL_BLEND);
    // glEnable was called directly, past the engine's state cache, so the cache must forget what
    // it believed about blending.
    invalidateGLStateCache();
    testing_support::usePixelProjection(32, 32);

    RefPtr<ParticleSystemQuad> system = quadSystem(100);
    system->setEmissionRate(30.0f);
    system->setVisible(false);
    // At 30 a second one particle is due every 0.033 s, so 0.11 s yields three and leaves a
    // remainder too small for a fourth.
    system->update(0.11f);  // three particles, unmoved
    ASSERT_EQ(system->getParticleCount(), 3u);
    // Stops emission so that the following update adds no fourth particle.
    system->setEmissionRate(0.0f);
    const Point places[3] = {{4, 4}, {16, 16}, {28, 28}};
    for (int i = 0; i < 3; ++i) {
        system->particles()[i].pos = places[i];
    }
    system->setVisible(true);
    // Writes the quads from the positions just set, without ageing or moving the particles.
    system->updateWithNoTime();
    ASSERT_EQ(system->getParticleIndex(), 3u);
    // A fourth quad written by hand is uploaded but lies past the drawn count.
    SpriteQuad& extra = system->quads()[3];
    extra = system->quads()[0];
    for (QuadVertex* v : {&extra.tl, &extra.bl, &extra.tr, &extra.br}) {
        // Shifts the copy of the quad at (4, 4) to (28, 4), a spot that none of the three
        // particles touches.
        v->vertices.x += 24.0f;
    }
    system->postStep();

    // The counter keeps running across draws, so only the difference is meaningful.
    const uint32_t calls = drawCallCount;
    system->draw();
    EXPECT_EQ(drawCallCount, calls + 1);
    for (const Point& p : places) {
        EXPECT_EQ(target.pixel(static_cast<int>(p.x), static_cast<int>(p.y)),
                  (testing_support::Rgba8{255, 255, 255, 255}));
    }
    EXPECT_EQ(target.pixel(28, 4), testing_support::Rgba8{});
    // Three separate squares of 4 x 4 pixels, 48 in all; a drawn fourth quad would make it 64.
    EXPECT_EQ(target.countLit(), 3 * 16);
    target.unbind();
}

TEST_F(ParticleQuadTest, SystemWithoutTextureIsNotDrawn) {
    RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createWithTotalParticles(10));
    system->setLife(1.0f);
    system->setEmissionRate(100.0f);
    system->setStartSize(5.0f);
    // At 100 a second this brings particles to life, so the absent draw call is due to the missing
    // texture and not to an empty system.
    system->update(0.1f);
    const uint32_t calls = drawCallCount;
    system->draw();
    EXPECT_EQ(drawCallCount, calls);
}

// Lowering the total keeps the memory and only uses less of it; raising it above the allocation
// rebuilds particles, quads, indices and the GL buffer together.
TEST_F(ParticleQuadTest, TotalParticlesShrinkWithinTheAllocationAndGrowBeyondIt) {
    RefPtr<ParticleSystemQuad> system = quadSystem(10);
    system->setEmissionRate(100.0f);
    system->update(0.05f);
    ASSERT_GT(system->getParticleCount(), 0u);
    system->setTotalParticles(5);
    EXPECT_EQ(system->getTotalParticles(), 5u);
    EXPECT_EQ(system->getAllocatedCount(), 10u);
    EXPECT_EQ(system->particles()[0].timeToLive, 0.0f);  // restarted

    system->setTotalParticles(50);
    EXPECT_EQ(system->getTotalParticles(), 50u);
    EXPECT_EQ(system->getAllocatedCount(), 50u);
    // Each quad has six indices into its four vertices. Quad 49 starts at index 294 and vertex
    // 196, so its last index, number 299, refers to vertex 197.
    EXPECT_EQ(system->indices()[6 * 49 + 5], 4 * 49 + 1);
    // The fresh quads sample the texture again.
    EXPECT_FLOAT_EQ(system->quads()[49].tr.texCoords.u, 1.0f);
    // Asks GL itself for the size, because a buffer left at ten quads would not show in the
    // system's own counters.
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, system->vertexBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, static_cast<GLint>(50 * sizeof(SpriteQuad)));
    // This rate asks for 100 particles in 0.1 s, and the new total of 50 caps them.
    system->setEmissionRate(1000.0f);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 50u);
}

// Adds a batch node that uses the same cached texture as quadSystem, so the systems can share its
// atlas.
class ParticleBatchTest : public ParticleQuadTest {
protected:
    void SetUp() override {
        ParticleQuadTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function. Without this check
        // the code below would run without a context.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        batch_ = ParticleBatchNode::createForTexture(TextureCache::instance()->addImage("dot.png"));
        ASSERT_NE(batch_.get(), nullptr);
    }
    // The children leave and the batch reference is dropped before the base TearDown empties the
    // caches and counts objects; a batch still held at that point would be counted as a leak.
    // batch_ is null if SetUp stopped early.
    void TearDown() override {
        if (batch_) {
            batch_->removeAllChildNodes(true);
        }
        batch_.reset();
        ParticleQuadTest::TearDown();
    }

    // The system is built complete with its own quads first and gives them up on joining. The
    // returned RefPtr keeps it usable after removal.
    RefPtr<ParticleSystemQuad> add(uint32_t total, int z) {
        RefPtr<ParticleSystemQuad> system = quadSystem(total);
        batch_->addChildWithZAndTag(system.get(), z, 0);
        return system;
    }

    RefPtr<ParticleBatchNode> batch_;
};

// A system's atlas index is the sum of the totals of those before it in z order, counting total
// particles and not live ones. After the third add the order is c (20), a (50), b (30), so they
// start at 0, 20 and 70.
TEST_F(ParticleBatchTest, AtlasIndicesAreRunningSumsInZOrder) {
    RefPtr<ParticleSystemQuad> a = add(50, 0);
    EXPECT_EQ(a->getAtlasIndex(), 0u);
    RefPtr<ParticleSystemQuad> b = add(30, 5);
    EXPECT_EQ(b->getAtlasIndex(), 50u);
    RefPtr<ParticleSystemQuad> c = add(20, -3);
    EXPECT_EQ(c->getAtlasIndex(), 0u);
    EXPECT_EQ(a->getAtlasIndex(), 20u);
    EXPECT_EQ(b->getAtlasIndex(), 70u);
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 100u);
    EXPECT_EQ(batch_->getChildren()->objectAt(0), c.get());

    // Equal z: after the ones already there.
    RefPtr<ParticleSystemQuad> d = add(10, 0);
    EXPECT_EQ(batch_->getChildren()->indexOf(d.get()), 2u);
    // With c holding 20 and a 50, the new system starts at 70 and pushes b from 70 to 80.
    EXPECT_EQ(d->getAtlasIndex(), 70u);
    EXPECT_EQ(b->getAtlasIndex(), 80u);

    // Removing one from the middle lowers the later ones by its total.
    batch_->removeChildNode(a.get(), true);
    // Taking out a's 50 quads leaves c alone at 0 and moves d from 70 to 20 and b from 80 to 30.
    EXPECT_EQ(c->getAtlasIndex(), 0u);
    EXPECT_EQ(d->getAtlasIndex(), 20u);
    EXPECT_EQ(b->getAtlasIndex(), 30u);
    EXPECT_EQ(batch_->getTextureAtlas()->getTotalQuads(), 60u);
    EXPECT_EQ(a->getBatchNode(), nullptr);
    EXPECT_NE(a->quads(), nullptr);
}

TEST_F(ParticleBatchTest, JoiningHandsTheQuadsToTheAtlasAndLeavingGetsThemBack) {
    RefPtr<ParticleSystemQuad> first = add(8, 0);
    RefPtr<ParticleSystemQuad> system = quadSystem(6);
    // A copy and not a reference, because the system's own quads are gone once it joins the batch.
    const SpriteQuad own = system->quads()[5];
    batch_->addChildWithZAndTag(system.get(), 1, 0);
    EXPECT_EQ(system->getBatchNode(), batch_.get());
    EXPECT_EQ(system->quads(), nullptr);
    EXPECT_EQ(system->indices(), nullptr);
    EXPECT_EQ(system->vertexBuffer(), 0u);
    // The first system fills quads 0 to 7, so quad 5 of this one is number 13 in the atlas.
    const SpriteQuad& inAtlas = batch_->getTextureAtlas()->getQuads()[8 + 5];
    EXPECT_EQ(inAtlas.tr.texCoords.u, own.tr.texCoords.u);
    EXPECT_EQ(inAtlas.bl.texCoords.v, own.bl.texCoords.v);

    batch_->removeChildNode(system.get(), true);
    ASSERT_NE(system->quads(), nullptr);
    EXPECT_NE(system->vertexBuffer(), 0u);
    EXPECT_FLOAT_EQ(system->quads()[5].tr.texCoords.u, 1.0f);
    EXPECT_EQ(system->getTexture(), batch_->getTexture());
    // The removed range is emptied behind the new end.
    const SpriteQuad& freed = batch_->getTextureAtlas()->getQuads()[8 + 5];
    EXPECT_EQ(freed.tr.texCoords.u, 0.0f);
}

// The system in front shifts the range under test to start at atlas quad 5, so a write that
// ignored the start would miss it. A particle remembers its quad by an index relative to that
// range, and this index must survive the reshuffle when another particle dies.
TEST_F(ParticleBatchTest, ParticlesWriteIntoTheAtlasAndDeadOnesLeaveNoQuadBehind) {
    RefPtr<ParticleSystemQuad> before = add(5, 0);
    RefPtr<ParticleSystemQuad> system = add(4, 1);
    system->setEmissionRate(40.0f);
    system->setLife(1.0f);
    system->setVisible(false);
    system->update(0.1f);  // four particles
    ASSERT_EQ(system->getParticleCount(), 4u);
    // With no births in the second update, the quad that becomes free must stay hidden.
    system->setEmissionRate(0.0f);
    Particle* particles = system->particles();
    for (int i = 0; i < 4; ++i) {
        // Four different places, so a quad can be matched to its particle by its x.
        particles[i].pos = Point(10.0f * static_cast<float>(i + 1), 5.0f);
    }
    system->setVisible(true);
    system->updateWithNoTime();  // every particle's quad written
    // The second dies; the last takes its slot.
    particles[1].timeToLive = 0.05f;
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 3u);

    // Quads of the system's range that are not a live particle's are hidden,
    // and every live particle has its own quad at its place.
    const SpriteQuad* quads = batch_->getTextureAtlas()->getQuads() + system->getAtlasIndex();
    int shown = 0;
    for (uint32_t q = 0; q < 4; ++q) {
        // Looks for a live particle that claims quad q and also checks its right edge: half of
        // size 4 puts it 2 units beyond the particle's position.
        const bool owned = [&] {
            for (uint32_t i = 0; i < system->getParticleCount(); ++i) {
                if (particles[i].atlasIndex == q) {
                    EXPECT_FLOAT_EQ(quads[q].tr.vertices.x, particles[i].pos.x + 2.0f);
                    return true;
                }
            }
            return false;
        }();
        if (owned) {
            ++shown;
        } else {
            // A hidden quad has its corners at zero, so it covers no area although the batch still
            // draws the range.
            EXPECT_EQ(quads[q].tr.vertices.x, 0.0f);
            EXPECT_EQ(quads[q].bl.vertices.y, 0.0f);
        }
    }
    EXPECT_EQ(shown, 3);
    // Atlas indices of the slots stay a permutation of the range.
    std::vector<bool> seen(4, false);
    for (int i = 0; i < 4; ++i) {
        ASSERT_LT(particles[i].atlasIndex, 4u);
        EXPECT_FALSE(seen[particles[i].atlasIndex]);
        seen[particles[i].atlasIndex] = true;
    }
}

// The ranges start as a at 0, b at 3 and c at 5. Moving a to the end gives b 0, c 2 and a 6, and
// the marker shows that the quad contents travel with the indices.
TEST_F(ParticleBatchTest, ReorderMovesTheSystemAndItsQuads) {
    RefPtr<ParticleSystemQuad> a = add(3, 0);
    RefPtr<ParticleSystemQuad> b = add(2, 1);
    RefPtr<ParticleSystemQuad> c = add(4, 2);
    SpriteQuad* quads = batch_->getTextureAtlas()->getQuads();
    quads[0].tl.vertices.z = 7.0f;  // a marker in a's first quad

    batch_->reorderChild(a.get(), 5);
    EXPECT_EQ(a->getZOrder(), 5);
    EXPECT_EQ(batch_->getChildren()->objectAt(2), a.get());
    EXPECT_EQ(b->getAtlasIndex(), 0u);
    EXPECT_EQ(c->getAtlasIndex(), 2u);
    EXPECT_EQ(a->getAtlasIndex(), 6u);
    EXPECT_EQ(batch_->getTextureAtlas()->getQuads()[6].tl.vertices.z, 7.0f);

    // A new z that keeps the order only stores the z.
    batch_->reorderChild(b.get(), 1);
    // 3 still lies between b's 1 and a's 5, so no quads need to move.
    batch_->reorderChild(c.get(), 3);
    EXPECT_EQ(batch_->getChildren()->objectAt(1), c.get());
    EXPECT_EQ(c->getZOrder(), 3);
}

// A plain node has no quads to put into the atlas, so it is refused and stays without a parent.
TEST_F(ParticleBatchTest, BatchTakesOnlyParticleSystemsAndDrawsAllInOneCall) {
    LogCapture log;
    RefPtr<Node> plain(Node::create());
    batch_->addChild(plain.get());
    EXPECT_TRUE(log.contains("PARTICLE BATCH TAKES ONLY PARTICLE SYSTEMS"));
    EXPECT_EQ(plain->getParent(), nullptr);

    OffscreenTarget target(32, 32);
    target.bind();
    glEnable(GL_BLEND);
    invalidateGLStateCache();
    testing_support::usePixelProjection(32, 32);
    for (int z = 0; z < 3; ++z) {
        RefPtr<ParticleSystemQuad> system = add(5, z);
        system->setPosition(Point(6.0f + 10.0f * static_cast<float>(z), 16.0f));
        system->setEmissionRate(100.0f);
        // At 100 a second one particle is due every 0.01 s, so 0.015 s yields one per system, at x
        // 6, 16 and 26.
        system->update(0.015f);
    }
    const uint32_t calls = drawCallCount;
    batch_->visit();
    EXPECT_EQ(drawCallCount, calls + 1);
    EXPECT_GT(target.pixel(6, 16).a, 0);
    EXPECT_GT(target.pixel(26, 16).a, 0);
    // The particles reach from y 14 to 18, so this pixel below them must stay clear.
    EXPECT_EQ(target.pixel(16, 2).a, 0);
    target.unbind();
}

// The system's range in the atlas is exactly as long as its total, with the next system right
// behind it, so the count cannot change while it is in the batch.
TEST_F(ParticleBatchTest, SystemInABatchKeepsItsParticleCount) {
    RefPtr<ParticleSystemQuad> system = add(10, 0);
    LogCapture log;
    system->setTotalParticles(20);
    EXPECT_EQ(system->getTotalParticles(), 10u);
    EXPECT_TRUE(log.contains("PARTICLE SYSTEM IN A BATCH KEEPS ITS 10 PARTICLES"));
}

TEST_F(ParticleBatchTest, BatchGoingAwayHandsItsChildrenTheirOwnQuads) {
    // Made with new and not create, so that the release below drops the last reference and
    // destroys the batch at once, not when the pool is popped.
    auto* batch = new ParticleBatchNode();
    ASSERT_TRUE(batch->initWithTexture(TextureCache::instance()->addImage("dot.png")));
    RefPtr<ParticleSystemQuad> system = quadSystem(10);
    batch->addChild(system.get());
    EXPECT_EQ(system->getBatchNode(), batch);
    batch->release();
    EXPECT_EQ(system->getBatchNode(), nullptr);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_NE(system->quads(), nullptr);
    system->setEmissionRate(100.0f);
    // Runs the system after the batch is gone, which needs its own quads and a cleared batch
    // pointer; writing through the old atlas would touch freed memory.
    system->update(0.05f);
    EXPECT_GT(system->getParticleCount(), 0u);
}

// Each of the game's particle files loads and draws something when run for a
// moment at the centre of a target.
TEST_F(ParticleQuadTest, GameParticleFilesLoadAndDraw) {
    // These names are not written by the test, so they are found through the asset folder in the
    // search paths.
    const char* files[] = {"emp_shock_emitter.plist", "nuke_particle_emitter.plist", "bullet_hit_2.plist",
                           "enemy_ship_exp.plist",    "big_bullet_exp_blue.plist",   "queen_exp_emitter_3.plist",
                           "laser_hit_emitter_2.plist"};
    constexpr int side = 256;
    OffscreenTarget target(side, side);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        LogCapture log;
        RefPtr<ParticleSystemQuad> system(ParticleSystemQuad::createFromFile(file));
        ASSERT_NE(system.get(), nullptr);
        // A system can be created and still have logged a complaint, so a result that is not null
        // is not enough.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("PARTICLE"), std::string::npos) << line;
            EXPECT_EQ(line.find("TEXTURE"), std::string::npos) << line;
        }
        ASSERT_NE(system->getTexture(), nullptr);
        system->setPosition(Point(side / 2.0f, side / 2.0f));
        // Six frames of 1/60 s make 0.1 s, in which every file must have brought out at least one
        // particle.
        for (int frame = 0; frame < 6; ++frame) {
            system->update(1.0f / 60.0f);
        }
        EXPECT_GT(system->getParticleCount(), 0u);

        target.bind();
        glEnable(GL_BLEND);
        invalidateGLStateCache();
        testing_support::usePixelProjection(side, side);
        system->visit();
        target.unbind();
        // A low bar of 50 out of 256 * 256 = 65536 pixels: it shows that something visible was
        // drawn, without fixing how the effect looks.
        EXPECT_GT(target.countLit(), 50);
        system->cleanup();
    }
}

}  // namespace
