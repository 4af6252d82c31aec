/*
 * Checks the engine's value types against fixed results: text conversions and comparison, the
 * printed layout of containers, affine, point and rectangle arithmetic, and the random sequence.
 * Most tests just call a function and compare. Those that use the static create functions end by
 * popping the autorelease pool, which frees the objects they did not release by hand. The random
 * tests seed first, because the generator's state belongs to the thread and carries over from one
 * test to the next.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/DataVisitor.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Set.h"
#include "engine/base/String.h"

#include <thread>

using namespace engine;

// The empty text, "0" and "false" are the false ones here, matched exactly: a leading space or a
// capital letter already makes the value true, and so does "no".
TEST(StringTest, BoolValueRules) {
    struct Case {
        const char* text;
        bool expected;
    };
    const Case cases[] = {{"", false}, {"0", false}, {"false", false}, {"no", true},
                          {" 0", true}, {"False", true}, {"1", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).boolValue(), c.expected) << '"' << c.text << '"';
    }
}

TEST(StringTest, NumbersAndBytes) {
    EXPECT_EQ(String("").floatValue(), 0.0f);
    EXPECT_EQ(String("2.5abc").floatValue(), 2.5f);
    EXPECT_EQ(String("abc").floatValue(), 0.0f);

    const char bytes[] = {'a', '\0', 'b'};
    // The text ends at the first zero byte although the length given is 3. Null bytes give a null
    // result, not an empty string.
    String* cut = String::createFromBytes(bytes, 3);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->text(), "a");
    EXPECT_EQ(String::createFromBytes(nullptr, 3), nullptr);
    AutoreleasePoolStack::instance()->pop();
}

// Strings are the same when their text is, even as two separate objects. Against another class the
// answer is false in both directions.
TEST(StringTest, SameObjectComparesTextOnlyWithStrings) {
    String a("abc"), b("abc"), c("abd");
    Integer n(1);
    EXPECT_TRUE(a.isSameObject(&b));
    EXPECT_FALSE(a.isSameObject(&c));
    EXPECT_FALSE(a.isSameObject(&n));
    EXPECT_TRUE(n.isSameObject(&n));
    EXPECT_FALSE(n.isSameObject(&a));
}

TEST(PrettyPrinterTest, ArrayDictionaryAndSetLayouts) {
    auto* array = new Array();
    array->addObject(String::create("x"));
    array->addObject(String::create("y"));
    PrettyPrinter arrayPrinter;
    array->acceptVisitor(arrayPrinter);
    EXPECT_EQ(arrayPrinter.getResult(), "\n<array>\n\t00: x\n\t01: y\n</array>");

    auto* dictionary = new Dictionary();
    dictionary->setObjectForKey(String::create("x"), "a");
    PrettyPrinter dictionaryPrinter;
    dictionary->acceptVisitor(dictionaryPrinter);
    EXPECT_EQ(dictionaryPrinter.getResult(), "\n<dict>\n\ta: x\n</dict>");

    // Nested containers print at the raised level.
    dictionary->setObjectForKey(array, "list");
    dictionary->setObjectForKey(Bool::create(true), "flag");
    dictionary->setObjectForKey(Integer::create(-4), "n");
    PrettyPrinter nested;
    dictionary->acceptVisitor(nested);
    EXPECT_EQ(nested.getResult(),
              "\n<dict>\n\ta: x\n\tlist: \n\t<array>\n\t\t00: x\n\t\t01: y\n\t</array>\n\tflag: true\n\tn: -4\n</dict>");

    auto* set = new Set();
    set->addObject(String::create("s"));
    PrettyPrinter setPrinter;
    set->acceptVisitor(setPrinter);
    // Unlike the array and dictionary layouts, the set's ends with a newline and its entries have
    // no label.
    EXPECT_EQ(setPrinter.getResult(), "\n<set>\n\ts\n</set>\n");

    set->release();
    dictionary->release();
    array->release();
    AutoreleasePoolStack::instance()->pop();
}

TEST(AffineTransformTest, ConcatAppliesFirstThenSecond) {
    AffineTransform translate = affineTransformTranslate(AffineTransformIdentity, 5, 0);
    AffineTransform scale = affineTransformScale(AffineTransformIdentity, 2, 2);
    // The translation happens first and is then scaled: tx is 5 * 2 = 10, and (1, 1) goes to (6,
    // 1) and then (12, 2). The opposite order would leave tx at 5 and give x = 7.
    AffineTransform t = affineTransformConcat(translate, scale);
    EXPECT_FLOAT_EQ(t.a, 2);
    EXPECT_FLOAT_EQ(t.d, 2);
    EXPECT_FLOAT_EQ(t.tx, 10);
    Point p = pointApplyAffineTransform({1, 1}, t);
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 2);

    float m[16];
    affineTransformToMatrix({1, 2, 3, 4, 5, 6}, m);
    // Column by column: a, b, then c, d, then z unchanged, then the translation in elements 12 and
    // 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], expected[i]) << i;
    }
}

TEST(AffineTransformTest, InvertUndoesRotationScaleAndTranslation) {
    AffineTransform t = affineTransformRotate(affineTransformScale(affineTransformTranslate(
                                                  AffineTransformIdentity, 3, -7), 2, 0.5f), 0.7f);
    AffineTransform round = affineTransformConcat(t, affineTransformInvert(t));
    EXPECT_NEAR(round.a, 1, 1e-5);
    EXPECT_NEAR(round.b, 0, 1e-5);
    EXPECT_NEAR(round.c, 0, 1e-5);
    EXPECT_NEAR(round.d, 1, 1e-5);
    // The translation gets a looser tolerance than the other parts, since rounding errors are
    // multiplied by the offsets 3 and -7.
    EXPECT_NEAR(round.tx, 0, 1e-4);
    EXPECT_NEAR(round.ty, 0, 1e-4);
}

TEST(PointTest, AnglesRotationAndDistance) {
    constexpr float halfPi = 1.5707964f;
    struct AngleCase {
        Point from, to;
        float angle;
    };
    // The angle is signed, positive counter-clockwise. A zero vector gives 0 and opposite vectors
    // give plus pi.
    const AngleCase angles[] = {
        {{1, 0}, {0, 1}, halfPi},   {{1, 0}, {0, -1}, -halfPi},    {{0, 0}, {3, 4}, 0.0f},
        {{2, 0}, {5, 0}, 0.0f},     {{1, 0}, {-1, 0}, 2 * halfPi}, {{0, 3}, {1, 0}, -halfPi},
        {{1, 1e-8f}, {1, 0}, 0.0f},  // below FLT_EPSILON: exactly 0
    };
    for (const AngleCase& c : angles) {
        EXPECT_NEAR(c.from.angleTo(c.to), c.angle, 1e-6) << c.from.x << "," << c.from.y << " -> " << c.to.x;
    }

    Point out;
    Point(1, 0).rotateAroundPivot(halfPi, out, Point(0, 0));
    EXPECT_NEAR(out.x, 0.0f, 1e-6);
    EXPECT_NEAR(out.y, 1.0f, 1e-6);
    // The offset from the pivot is (1, 0); turned it is (0, -1), and adding (2, 2) gives (2, 1).
    Point(3, 2).rotateAroundPivot(-halfPi, out, Point(2, 2));  // clockwise about (2, 2)
    EXPECT_NEAR(out.x, 2.0f, 1e-6);
    EXPECT_NEAR(out.y, 1.0f, 1e-6);

    EXPECT_FLOAT_EQ(Point(1, 1).distanceTo(Point(4, 5)), 5.0f);
}

TEST(RectTest, InclusiveContainmentAndNearEquality) {
    // Origin and size: x runs from 10 to 40 and y from 20 to 60, with the far edges included.
    const Rect r(10, 20, 30, 40);
    for (Point p : {Point(10, 20), Point(40, 60), Point(10, 60), Point(40, 20), Point(25, 40)}) {
        EXPECT_TRUE(r.containsPointInclusive(p)) << p.x << "," << p.y;
    }
    for (Point p : {Point(9.99f, 30), Point(40.01f, 30), Point(20, 19.99f), Point(20, 60.01f)}) {
        EXPECT_FALSE(r.containsPointInclusive(p)) << p.x << "," << p.y;
    }
    // Small coordinates are needed here: floats near 10 are about 1e-6 apart, so an offset of 6e-8
    // or 3e-7 would vanish in rounding. Near 0.25 both survive, one inside the tolerance and one
    // outside.
    const Rect small(0.25f, 0.5f, 1, 1);
    EXPECT_TRUE(small.nearlyEquals(Rect(0.25f + 6e-8f, 0.5f, 1, 1)));
    EXPECT_FALSE(small.nearlyEquals(Rect(0.25f + 3e-7f, 0.5f, 1, 1)));
    EXPECT_FALSE(small.nearlyEquals(Rect(0.25f, 0.5f, 1, 1.001f)));
    EXPECT_FALSE(r.nearlyEquals(Rect(10, 20.001f, 30, 40)));
}

TEST(RandomTest, SeededGeneratorFollowsTheClassicSequence) {
    gameSrand(1);
    EXPECT_EQ(gameRand(), 41);
    EXPECT_EQ(gameRand(), 18467);
    EXPECT_EQ(gameRand(), 6334);

    RandomGenerator generator(1);
    EXPECT_EQ(generator.next(), 41);
    gameSrand(12345);
    RandomGenerator same(12345);
    for (int i = 0; i < 1000; ++i) {
        int value = gameRand();
        // Stops at the first difference, as two streams out of step would go on to fail for nearly
        // every later value.
        ASSERT_EQ(value, same.next());
        ASSERT_GE(value, 0);
        ASSERT_LE(value, gameRandMax);
    }
}

TEST(RandomTest, EachThreadHasItsOwnGenerator) {
    gameSrand(1);
    int fromOtherThread = -1;
    // Joined in the same statement, so the captured local is written before it is read below.
    std::thread([&] { fromOtherThread = gameRand(); }).join();
    EXPECT_EQ(fromOtherThread, 41);  // the other thread starts from seed 1 too
    EXPECT_EQ(gameRand(), 41);       // and did not advance this thread's stream
}
