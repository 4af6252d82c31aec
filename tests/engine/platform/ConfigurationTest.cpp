/*
 * Checks the process-wide settings store with its typed readers and OpenGL extension flags, then
 * the notification centre's bookkeeping of observers. Both tests work on singletons and purge them
 * at the end, so what they set does not reach a later test. The settings test also pops the
 * current autorelease pool, after filling the store with objects from create().
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Configuration.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/String.h"

using namespace engine;

TEST(ConfigurationTest, BuildKeysReadersAndExtensionFlags) {
    Configuration* config = Configuration::instance();
    EXPECT_EQ(config->getCString("engine.version"), "1.0");
    EXPECT_TRUE(config->getBool("engine.compiled_with_gl_state_cache"));
    EXPECT_FALSE(config->getBool("missing", true));  // the default is ignored
    EXPECT_EQ(config->getCString("missing", "dflt"), "dflt");

    // A key that is present but holds an empty string reads as 0, not as the default 60. The
    // default serves an absent key, as engine.none shows below.
    config->setObject("engine.fps", String::create(""));
    EXPECT_EQ(config->getNumber("engine.fps", 60), 0.0);
    config->setObject("engine.fps", String::create("30.5"));
    EXPECT_EQ(config->getNumber("engine.fps", 60), 30.5);
    config->setObject("engine.fps", Integer::create(45));
    EXPECT_EQ(config->getNumber("engine.fps", 60), 45.0);
    EXPECT_EQ(config->getNumber("engine.none", 60), 60.0);
    config->setObject("flag", String::create("false"));
    EXPECT_FALSE(config->getBool("flag"));

    config->applyExtensions("GL_ARB_foo GL_IMG_texture_format_BGRA8888 GL_ARB_vertex_array_object");
    EXPECT_TRUE(config->supportsNPOT);
    EXPECT_TRUE(config->supportsBGRA8888);
    EXPECT_TRUE(config->supportsVertexArrayObjects);
    EXPECT_FALSE(config->supportsPVRTC);
    EXPECT_TRUE(config->getBool("gl.supports_NPOT"));
    // A null list counts as no extensions: the BGRA flag set by the call above is cleared, so
    // flags are worked out afresh. NPOT support stays true because it does not depend on the list.
    config->applyExtensions(nullptr);
    EXPECT_FALSE(config->supportsBGRA8888);
    EXPECT_TRUE(config->supportsNPOT);
    Configuration::purge();
    AutoreleasePoolStack::instance()->pop();
}

namespace {
class Listener : public Object {
public:
    void onForeground(Object*) { ++calls; }
    int calls = 0;
};
}  // namespace

TEST(NotificationCenterTest, RegistersEachTargetOnceAndRemovesIt) {
    NotificationCenter* center = NotificationCenter::instance();
    Listener listener;
    // The cast turns a pointer to a Listener member into the general callback type, so the
    // callback must be paired with a target that really is a Listener.
    auto callback = static_cast<NotificationCallback>(&Listener::onForeground);
    center->addObserver(&listener, callback);
    // A second registration of the same target is ignored; otherwise one post would raise calls to
    // 2.
    center->addObserver(&listener, callback);
    EXPECT_EQ(center->observerCount(), 1u);
    center->postNotification("event_come_to_foreground");
    EXPECT_EQ(listener.calls, 1);
    center->removeObserver(&listener);
    // Removing a target that is no longer registered must do nothing.
    center->removeObserver(&listener);
    EXPECT_EQ(center->observerCount(), 0u);
    EXPECT_EQ(std::string(comeToForegroundEvent).size(), NotificationObserver::maxNameLength);
    NotificationCenter::purge();
}
