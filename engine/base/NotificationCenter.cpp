/*
 * Keeps a process-wide list of observers, created on first use, and calls the matching ones when a
 * named notification is posted. Adding and removing deal only with the come-to-foreground event,
 * one entry per target, while posting compares whatever name it is given. Targets are not
 * retained, so a target must remove itself before it is destroyed.
 */
#include "engine/base/NotificationCenter.h"

#include "engine/base/Array.h"

namespace engine {

namespace {
NotificationCenter* sharedCenter = nullptr;
}  // namespace

// Names are cut to 24 characters, exactly the length of "event_come_to_foreground". A longer event
// name would be stored shortened and would not match the full name when posted.
NotificationObserver::NotificationObserver(Object* target, NotificationCallback callback, const std::string& name,
                                           Object* object)
    : target_(target), callback_(callback), name_(name.substr(0, maxNameLength)), object_(object) {}

void NotificationObserver::performSelector(Object* sender) {
    if (target_ != nullptr && callback_ != nullptr) {
        (target_->*callback_)(sender);
    }
}

NotificationCenter::NotificationCenter() : observers_(new Array(3)) {}

NotificationCenter::~NotificationCenter() { observers_->release(); }

NotificationCenter* NotificationCenter::instance() {
    if (sharedCenter == nullptr) {
        sharedCenter = new NotificationCenter();
    }
    return sharedCenter;
}

void NotificationCenter::purge() {
    if (sharedCenter != nullptr) {
        sharedCenter->release();
        sharedCenter = nullptr;
    }
}

void NotificationCenter::addObserver(Object* target, NotificationCallback callback) {
    for (Object* item : *observers_) {
        auto* observer = static_cast<NotificationObserver*>(item);
        // A second registration of the same target is ignored, even with a different callback.
        if (observer->getName() == comeToForegroundEvent && observer->getTarget() == target) {
            return;
        }
    }
    auto* observer = new NotificationObserver(target, callback, comeToForegroundEvent, nullptr);
    observers_->addObject(observer);
    // The array now holds its own reference, so the one from new is given up.
    observer->release();
}

void NotificationCenter::removeObserver(Object* target) {
    for (uint32_t i = 0; i < observers_->count(); ++i) {
        auto* observer = static_cast<NotificationObserver*>(observers_->objectAt(i));
        if (observer->getName() == comeToForegroundEvent && observer->getTarget() == target) {
            observers_->removeAt(i);
            return;
        }
    }
}

void NotificationCenter::postNotification(const std::string& name, Object* sender) {
    // A callback may remove observers: walk a snapshot.
    auto* copy = new Array(observers_->count());
    // The copy's references keep observers alive through the loop. One removed by a callback is
    // still called in this round, so its target must outlive the round; one added waits for the
    // next post.
    for (Object* item : *observers_) {
        copy->addObject(item);
    }
    for (Object* item : *copy) {
        auto* observer = static_cast<NotificationObserver*>(item);
        if (observer->getName() == name) {
            observer->performSelector(sender);
        }
    }
    copy->release();
}

unsigned int NotificationCenter::observerCount() const { return observers_->count(); }

}  // namespace engine
