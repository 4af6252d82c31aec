/*
 * Checks the growth and ownership rules of the engine's Array, PointerArray and Set through
 * capacities and reference counts. An object made with new starts with one reference, held by the
 * test, and each Array or Set entry adds another. That is why the tests release their own
 * references as well as the container, and why a count of 1 at the end means the container has let
 * go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/PointerArray.h"
#include "engine/base/Set.h"
#include "engine/base/String.h"

using namespace engine;

namespace {

// Appends its tag to a shared log when destroyed.
class Tagged : public Object {
public:
    // The log is borrowed and must outlive the object, since the destructor writes to it.
    Tagged(int tag, std::vector<int>* log) : tag_(tag), log_(log) {}
    ~Tagged() override { log_->push_back(tag_); }

private:
    int tag_;
    std::vector<int>* log_;
};

}  // namespace

TEST(ArrayTest, CapacityStartsAtOneAndDoubles) {
    auto* array = new Array(0);
    EXPECT_EQ(array->capacity(), 1u);
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 5; ++i) {
        auto* item = new Object();
        array->addObject(item);
        // The array's own reference now keeps the item alive, so releasing the array at the end
        // frees it.
        item->release();
        capacities.push_back(array->capacity());
    }
    // Growth happens only when an add finds the array full: the second add goes from 1 to 2, the
    // third from 2 to 4, the fourth fits, and the fifth goes to 8.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8}));
    array->release();
}

TEST(ArrayTest, RemoveAtKeepsOrderAndReleasesOnce) {
    auto* array = new Array();
    Object* items[3];
    for (Object*& item : items) {
        item = new Object();
        array->addObject(item);
    }
    // One reference is the test's and one the array's.
    EXPECT_EQ(items[0]->referenceCount(), 2);
    array->removeAt(0);
    EXPECT_EQ(items[0]->referenceCount(), 1);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAt(0), items[1]);
    EXPECT_EQ(array->objectAt(1), items[2]);
    EXPECT_EQ(array->indexOf(items[0]), Array::npos);
    array->release();
    for (Object* item : items) {
        // The first item lost the array's reference in removeAt and the other two lose it here, so
        // all three are back to the test's own.
        EXPECT_EQ(item->referenceCount(), 1);
        item->release();
    }
}

TEST(ArrayTest, ReplaceWithSameObjectChangesNothing) {
    auto* array = new Array();
    auto* item = new Object();
    array->addObject(item);
    array->replaceAt(0, item);
    EXPECT_EQ(array->count(), 1u);
    EXPECT_EQ(array->objectAt(0), item);
    // Still the test's reference plus one entry; replacing an object with itself must not add or
    // drop any.
    EXPECT_EQ(item->referenceCount(), 2);

    auto* other = new Object();
    array->replaceAt(0, other);
    EXPECT_EQ(array->objectAt(0), other);
    EXPECT_EQ(item->referenceCount(), 1);
    array->release();
    item->release();
    other->release();
}

TEST(ArrayTest, RemoveAllReleasesLastFirstAndTwiceForDoubleEntries) {
    std::vector<int> log;
    auto* array = new Array();
    auto* a = new Tagged(1, &log);
    auto* b = new Tagged(2, &log);
    array->addObject(a);
    array->addObject(b);
    array->addObject(a);
    // From here only the array's entries hold the objects: two references on a, one on b.
    a->release();
    b->release();
    array->removeAllObjects();
    // b goes when its only entry is released; a needs both of its entries.
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    EXPECT_EQ(array->count(), 0u);
    array->release();
}

TEST(ArrayTest, DeepCopyOfStringsIsIndependent) {
    auto* source = new Array();
    source->addObject(String::create("one"));
    source->addObject(String::create("two"));
    auto* copy = static_cast<Array*>(source->copyObject());
    ASSERT_EQ(copy->count(), 2u);
    EXPECT_EQ(copy->capacity(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->objectAt(i), source->objectAt(i));
        EXPECT_TRUE(copy->objectAt(i)->isSameObject(source->objectAt(i)));
        // A count of 1 means the copied array is the sole owner of each new string.
        EXPECT_EQ(copy->objectAt(i)->referenceCount(), 1);
    }
    static_cast<String*>(copy->objectAt(0))->setText("changed");
    EXPECT_EQ(static_cast<String*>(source->objectAt(0))->text(), "one");
    copy->release();
    source->release();
}

TEST(ArrayTest, InsertAtCountAppends) {
    auto* array = new Array();
    auto* a = new Object();
    auto* b = new Object();
    array->insertAt(a, 0);
    array->insertAt(b, 0);
    // The list grows from [a] to [b, a], and index 2, equal to the count, then gives [b, a, a].
    array->insertAt(a, 2);
    EXPECT_EQ(array->objectAt(0), b);
    EXPECT_EQ(array->objectAt(1), a);
    EXPECT_EQ(array->objectAt(2), a);
    array->release();
    a->release();
    b->release();
}

TEST(PointerArrayTest, AppendDoublesWhenFullAndRemoveIgnoresAbsent) {
    PointerArray pointers(4);
    // Only the addresses are stored and compared, so the values are left unset.
    int values[4];
    for (int i = 0; i < 3; ++i) {
        pointers.append(&values[i]);
    }
    EXPECT_EQ(pointers.capacity(), 4u);
    pointers.append(&values[3]);
    // The fourth append fills the last slot and the capacity doubles at once, whereas Array stays
    // at 4 with four entries.
    EXPECT_EQ(pointers.capacity(), 8u);
    int absent = 0;
    pointers.removeValue(&absent);
    EXPECT_EQ(pointers.count(), 4u);
    pointers.removeValue(&values[1]);
    ASSERT_EQ(pointers.count(), 3u);
    // The later pointers move down in order; filling the gap with the last one would put
    // &values[3] here.
    EXPECT_EQ(pointers.at(1), &values[2]);
}

TEST(SetTest, CopyRetainsAndDestructionReleasesOnce) {
    auto* a = new Object();
    auto* b = new Object();
    auto* set = new Set();
    set->addObject(a);
    set->addObject(b);
    auto* copy = new Set(*set);
    // The test, the set and the copy each hold one reference.
    EXPECT_EQ(a->referenceCount(), 3);
    EXPECT_EQ(copy->count(), 2u);
    EXPECT_TRUE(copy->containsObject(b));
    set->release();
    // Destroying the original drops only its own reference, and the copy keeps its objects.
    EXPECT_EQ(a->referenceCount(), 2);
    copy->removeObject(a);
    EXPECT_EQ(a->referenceCount(), 1);
    copy->release();
    EXPECT_EQ(b->referenceCount(), 1);
    a->release();
    b->release();
}
