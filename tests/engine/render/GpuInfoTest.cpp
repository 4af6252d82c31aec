/*
 * Gathers the GPU information from a real GL context into the shared Configuration, then checks
 * that the named values and the public fields agree.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "support/GlTestContext.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

TEST(GpuInfoTest, GatherStoresTheCardsStringsLimitsAndCapabilities) {
    REQUIRE_GL_CONTEXT();
    testing_support::LogCapture log;
    Configuration* configuration = Configuration::instance();
    configuration->gatherGpuInfo();
    EXPECT_TRUE(log.contains("GATHER GPU INFO"));
    EXPECT_FALSE(configuration->getCString("gl.vendor").empty());
    EXPECT_FALSE(configuration->getCString("gl.renderer").empty());
    EXPECT_NE(configuration->getCString("gl.version").find("4."), std::string::npos);
    // The limits differ between cards, so only a lower bound is checked here, followed by the
    // equality of field and stored value.
    EXPECT_GE(configuration->maxTextureSize, 1024);
    EXPECT_EQ(configuration->getNumber("gl.max_texture_size"), configuration->maxTextureSize);
    EXPECT_GE(configuration->maxTextureUnits, 16);
    EXPECT_EQ(configuration->getNumber("gl.max_texture_units"), configuration->maxTextureUnits);
    EXPECT_TRUE(configuration->getBool("gl.supports_NPOT"));
    EXPECT_FALSE(configuration->getBool("gl.supports_PVRTC"));
    // Desktop GL exposes vertex array objects under that name.
    EXPECT_TRUE(configuration->supportsVertexArrayObjects);
    // The configuration is a shared instance, so it is purged rather than left filled for the next
    // test.
    Configuration::purge();
    AutoreleasePoolStack::instance()->pop();
}

}  // namespace
