#pragma once
// Position actions. MoveBy moves its target by an offset over its duration and
// adds moves made by others meanwhile (it tracks where it last put the
// target), so two moves on one node combine. MoveTo is a MoveBy whose offset
// is taken at start from the target's position to the end position.
//
// Subclasses such as the GUI's eased move build on MoveBy: they may use the
// protected fields, start through MoveBy::startWithTarget (which resets the
// clock and takes the target's position as start and previous position), and
// keep MoveBy's reverse (a MoveBy by the negated offset).

#include "engine/base/Geometry.h"
#include "engine/scene/ActionInterval.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& offset);
    bool initWithDuration(float duration, const Point& offset);

    MoveBy* copyObject() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const Point& getOffset() const { return offset_; }

protected:
    Point offset_;
    Point startPosition_;
    Point previousPosition_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Point& position);
    bool initWithDuration(float duration, const Point& position);

    MoveTo* copyObject() const override;
    void startWithTarget(Node* target) override;

    const Point& getEndPosition() const { return endPosition_; }

private:
    Point endPosition_;
};

}  // namespace engine
