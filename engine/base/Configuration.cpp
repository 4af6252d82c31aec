/*
 * Keeps engine facts twice: as entries in a dictionary for lookup by name, and as plain fields for
 * direct reads. instance() creates the object and init() gives it its dictionary, which the
 * getters and applyExtensions then rely on. The typed getters test the class of the stored value,
 * so a missing key and a value of an unsuitable class take the same fallback path.
 */
#include "engine/base/Configuration.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/DataVisitor.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace engine {

namespace {
Configuration* sharedConfiguration = nullptr;

// A plain substring search, so part of an extension name is enough to match. A null list supports
// nothing.
bool hasExtension(const char* extensions, const char* name) {
    return extensions != nullptr && std::strstr(extensions, name) != nullptr;
}
}  // namespace

Configuration* Configuration::instance() {
    if (sharedConfiguration == nullptr) {
        sharedConfiguration = new Configuration();
        sharedConfiguration->init();
    }
    return sharedConfiguration;
}

// The next instance() call builds a new object with only the build keys set and the capability
// fields back at their defaults.
void Configuration::purge() {
    if (sharedConfiguration != nullptr) {
        sharedConfiguration->release();
        sharedConfiguration = nullptr;
    }
}

Configuration::~Configuration() {
    // values_ stays null until init() has run.
    if (values_ != nullptr) {
        values_->release();
    }
}

bool Configuration::init() {
    values_ = new Dictionary();
    values_->setObjectForKey(String::create("1.0"), "engine.version");
    values_->setObjectForKey(Bool::create(false), "engine.compiled_with_profiler");
    values_->setObjectForKey(Bool::create(true), "engine.compiled_with_gl_state_cache");
    return true;
}

// Sets each field and then its dictionary entry, so the two views agree; calling it again
// overwrites both. With a null string every capability except NPOT becomes false.
void Configuration::applyExtensions(const char* extensions) {
    supportsPVRTC = hasExtension(extensions, "GL_IMG_texture_compression_pvrtc");
    supportsNPOT = true;
    // The short name also matches the full extension name.
    supportsBGRA8888 = hasExtension(extensions, "GL_IMG_texture_format_BGRA888");
    supportsDiscardFramebuffer = hasExtension(extensions, "GL_EXT_discard_framebuffer");
    // Without a vendor prefix this matches both GL_OES_vertex_array_object and
    // GL_ARB_vertex_array_object.
    supportsVertexArrayObjects = hasExtension(extensions, "vertex_array_object");
    values_->setObjectForKey(Bool::create(supportsPVRTC), "gl.supports_PVRTC");
    values_->setObjectForKey(Bool::create(supportsNPOT), "gl.supports_NPOT");
    values_->setObjectForKey(Bool::create(supportsBGRA8888), "gl.supports_BGRA8888");
    values_->setObjectForKey(Bool::create(supportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    values_->setObjectForKey(Bool::create(supportsVertexArrayObjects), "gl.supports_vertex_array_object");
}

std::string Configuration::getCString(const std::string& key, const std::string& defaultValue) const {
    if (auto* text = dynamic_cast<String*>(values_->objectForKey(key))) {
        return text->text();
    }
    return defaultValue;
}

// A stored Integer is not converted, so it reads as false whatever its value.
bool Configuration::getBool(const std::string& key, bool) const {
    Object* value = values_->objectForKey(key);
    if (auto* flag = dynamic_cast<Bool*>(value)) {
        return flag->getValue();
    }
    if (auto* text = dynamic_cast<String*>(value)) {
        return text->boolValue();
    }
    return false;
}

// The default serves only a missing key or a value that is neither Integer nor String. Text goes
// through atof, which stops at the first character it cannot use: "12px" gives 12 and "abc" gives
// 0, not the default.
double Configuration::getNumber(const std::string& key, double defaultValue) const {
    Object* value = values_->objectForKey(key);
    if (auto* number = dynamic_cast<Integer*>(value)) {
        return number->getValue();
    }
    if (auto* text = dynamic_cast<String*>(value)) {
        return text->text().empty() ? 0.0 : std::atof(text->cString());
    }
    return defaultValue;
}

void Configuration::setObject(const std::string& key, Object* value) { values_->setObjectForKey(value, key); }

Object* Configuration::getObject(const std::string& key) const { return values_->objectForKey(key); }

std::string Configuration::getInfo() const {
    PrettyPrinter printer;
    values_->acceptVisitor(printer);
    return printer.getResult();
}

}  // namespace engine
