#pragma once
// Forward declarations of the scene graph, time and action classes, with their
// strong-pointer aliases and the member-callback types the scheduler and
// CallFunc take.

#include <type_traits>

namespace engine {

template <class T>
class RefPtr;

class Object;
class Node;
class NodeRGBA;
class RGBAProtocol;
class Component;
class ComponentContainer;
class Camera;

class Scheduler;
class Timer;
class ActionManager;

class Action;
class FiniteTimeAction;
class ActionInterval;
class ActionInstant;
class MoveBy;
class MoveTo;
class ScaleTo;
class RotateTo;
class FadeIn;
class FadeOut;
class TintTo;
class DelayTime;
class Sequence;
class Spawn;
class RepeatForever;
class CallFunc;
class ExtraAction;

// A member function of a scheduled target taking the seconds since it last
// fired. Convert a derived class's member with schedulerCallback().
using SchedulerCallback = void (Object::*)(float);
// A member function of a CallFunc's callback target taking nothing.
using CallFuncCallback = void (Object::*)();

// Converts a member function of an engine class into a SchedulerCallback:
// scheduler->scheduleCallback(schedulerCallback(&Radar::sweep), radar, ...).
template <class T>
SchedulerCallback schedulerCallback(void (T::*method)(float)) {
    static_assert(std::is_base_of_v<Object, T>, "scheduled targets are engine objects");
    return static_cast<SchedulerCallback>(method);
}

using NodePtr = RefPtr<Node>;
using SchedulerPtr = RefPtr<Scheduler>;
using ActionManagerPtr = RefPtr<ActionManager>;
using ActionPtr = RefPtr<Action>;

}  // namespace engine
