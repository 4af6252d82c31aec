#pragma once
// Holds back releases while the scheduler or the action manager walks or
// changes its lists. Releasing a target or an action can run any destructor,
// and a destructor may call back into the list being changed; queued releases
// run only once the outermost hold ends, when the lists are consistent again.

#include <vector>

namespace engine {

class Object;

class ReleaseQueue {
public:
    ReleaseQueue() = default;
    ~ReleaseQueue();
    ReleaseQueue(const ReleaseQueue&) = delete;
    ReleaseQueue& operator=(const ReleaseQueue&) = delete;

    // Releases now, or at the end of the outermost hold.
    void release(Object* object);

    // While a hold lives, releases wait. The owner (the scheduler or action
    // manager holding the queue) is kept alive until the queued releases have
    // run, unless it is already being destroyed.
    class Hold {
    public:
        Hold(ReleaseQueue& queue, Object* owner);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ReleaseQueue& queue_;
        Object* owner_;
    };

private:
    void flush();

    int depth_ = 0;
    std::vector<Object*> pending_;
};

}  // namespace engine
