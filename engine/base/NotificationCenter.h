#pragma once
// NotificationCenter: the named-notification registry. Only particle systems
// and texture atlases register, for "event_come_to_foreground", to rebuild GL
// buffers after the application returns to the foreground; nothing posts it
// on this platform, but postNotification exists for completeness.

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Array;

using NotificationCallback = void (Object::*)(Object*);

inline constexpr const char* comeToForegroundEvent = "event_come_to_foreground";

class NotificationObserver : public Object {
public:
    static constexpr std::size_t maxNameLength = 24;

    NotificationObserver(Object* target, NotificationCallback callback, const std::string& name, Object* object);

    Object* getTarget() const { return target_; }
    NotificationCallback getCallback() const { return callback_; }
    const std::string& getName() const { return name_; }
    Object* getObject() const { return object_; }
    int getHandler() const { return handler_; }
    void setHandler(int handler) { handler_ = handler; }
    void performSelector(Object* sender);

private:
    Object* target_;  // not retained
    NotificationCallback callback_;
    std::string name_;
    Object* object_;
    int handler_ = 0;
};

class NotificationCenter : public Object {
public:
    static NotificationCenter* instance();
    static void purge();
    ~NotificationCenter() override;

    // Registers the target once for "event_come_to_foreground".
    void addObserver(Object* target, NotificationCallback callback);
    void removeObserver(Object* target);
    void postNotification(const std::string& name, Object* sender = nullptr);
    unsigned int observerCount() const;

private:
    NotificationCenter();
    Array* observers_;
};

}  // namespace engine
