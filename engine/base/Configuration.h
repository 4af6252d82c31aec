#pragma once
// Configuration: the engine's key/value store of build facts and graphics-card
// capabilities. Filled with three build keys when created and with the card's
// properties by the GPU query when the director attaches its view. Texture code
// reads the capability fields directly.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Dictionary;

class Configuration : public Object {
public:
    static Configuration* instance();
    // Releases the instance (the director's purge).
    static void purge();

    ~Configuration() override;
    bool init();

    // Reads the GL strings and limits of the current context (needs a context).
    void gatherGpuInfo();

    // The stored String's text, else the default.
    std::string getCString(const std::string& key, const std::string& defaultValue = "") const;
    // A stored Bool, or a stored String read by String::boolValue; else false
    // whatever default is passed.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    // An Integer as a number, a String parsed as a decimal ("" gives 0), else the default.
    double getNumber(const std::string& key, double defaultValue = 0.0) const;
    void setObject(const std::string& key, Object* value);
    Object* getObject(const std::string& key) const;
    Dictionary* values() const { return values_; }
    // Text dump of the values (the pretty printer's layout).
    std::string getInfo() const;

    int maxTextureSize = 0;
    bool supportsPVRTC = false;
    bool supportsNPOT = false;
    bool supportsBGRA8888 = false;
    bool supportsDiscardFramebuffer = false;
    bool supportsVertexArrayObjects = false;
    int maxTextureUnits = 0;

    // Capability detection from an extension string (no context needed).
    void applyExtensions(const char* extensions);

private:
    Configuration() = default;
    Dictionary* values_ = nullptr;
};

}  // namespace engine
