/*
 * Checks how Dictionary orders, types, copies and owns its entries under text and integer keys.
 * keysOf turns the linked elements into a list so that a test can compare their order in one step.
 * Strings made with create are left to the autorelease pool, which the fixture pops after each
 * test, while those made with new are released by the test that made them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

using namespace engine;

namespace {

std::vector<std::string> keysOf(const Dictionary* dictionary) {
    std::vector<std::string> keys;
    // Follows the element chain from first, so the result shows the dictionary's own order; an
    // empty dictionary gives an empty list.
    for (DictionaryElement* e = dictionary->first(); e != nullptr; e = e->next) {
        keys.push_back(e->textKey);
    }
    return keys;
}

// Popping the pool after each test drops the references it holds on objects from create, so they
// do not pile up across tests. Each body has released its dictionary by then.
class DictionaryTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePoolStack::instance()->pop(); }
};

}  // namespace

TEST_F(DictionaryTest, NewDictionaryAnswersNullIgnoresRemovalsAndFirstKeyFixesType) {
    auto* dictionary = new Dictionary();
    EXPECT_EQ(dictionary->objectForKey("a"), nullptr);
    EXPECT_EQ(dictionary->objectForIntKey(3), nullptr);
    dictionary->removeObjectForKey("a");
    dictionary->removeObjectForIntKey(3);
    // Lookups and removals with both kinds of key leave the type open; only storing an entry fixes
    // it.
    EXPECT_EQ(dictionary->keyType(), DictionaryKeyType::None);
    dictionary->setObjectForKey(String::create("x"), "a");
    EXPECT_EQ(dictionary->keyType(), DictionaryKeyType::Text);
    dictionary->release();
}

TEST_F(DictionaryTest, ReplacingAKeyMovesItToTheEndAndSwapsReferences) {
    auto* dictionary = new Dictionary();
    auto* x = new String("x");
    auto* y = new String("y");
    auto* z = new String("z");
    dictionary->setObjectForKey(x, "a");
    dictionary->setObjectForKey(y, "b");
    dictionary->setObjectForKey(z, "a");
    // The order was a, b; setting a again takes its old entry out and appends the new one, which
    // gives b, a.
    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"b", "a"}));
    // The dictionary has let go of x, leaving the test's reference, and now holds z besides the
    // test.
    EXPECT_EQ(x->referenceCount(), 1);
    EXPECT_EQ(z->referenceCount(), 2);
    EXPECT_EQ(dictionary->objectForKey("a"), z);

    // Setting the object a key already holds changes neither order nor count.
    dictionary->setObjectForKey(y, "b");
    EXPECT_EQ(keysOf(dictionary), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(y->referenceCount(), 2);
    dictionary->release();
    for (String* s : {x, y, z}) {
        EXPECT_EQ(s->referenceCount(), 1);
        s->release();
    }
}

TEST_F(DictionaryTest, ReplacingTheOnlyHolderKeepsOldObjectAliveUntilNewIsStored) {
    auto* dictionary = new Dictionary();
    dictionary->setObjectForKey(String::create("k"), "k");
    // Drops the pool's reference, leaving the dictionary as the only holder of the string.
    AutoreleasePoolStack::instance()->pop();
    // The key text lives inside the object being replaced.
    auto* old = static_cast<String*>(dictionary->objectForKey("k"));
    dictionary->setObjectForKey(String::create("new"), old->text());  // freed midway without the guard
    EXPECT_EQ(dictionary->stringForKey("k")->text(), "new");
    EXPECT_EQ(dictionary->count(), 1u);
    dictionary->release();
}

TEST_F(DictionaryTest, EmptiedDictionaryKeepsItsKeyType) {
    auto* dictionary = new Dictionary();
    dictionary->setObjectForIntKey(String::create("v"), 7);
    dictionary->removeObjectForIntKey(7);
    EXPECT_EQ(dictionary->count(), 0u);
    // The type outlives the last entry, so removing everything does not make the dictionary
    // untyped again.
    EXPECT_EQ(dictionary->keyType(), DictionaryKeyType::Int);
    EXPECT_EQ(dictionary->objectForIntKey(7), nullptr);
    dictionary->release();
}

TEST_F(DictionaryTest, LongKeysAreStoredByTheirLast256Characters) {
    auto* dictionary = new Dictionary();
    // 44 filler characters plus the 256 added below make a key of 300.
    std::string key(44, 'p');
    for (int i = 0; i < 256; ++i) {
        key.push_back(static_cast<char>('a' + i % 26));
    }
    dictionary->setObjectForKey(String::create("v"), key);
    // Lookup does not shorten its key, so the full 300 characters find nothing, while the part
    // from index 44 on, exactly the last 256, matches the stored key.
    EXPECT_EQ(dictionary->objectForKey(key), nullptr);
    EXPECT_NE(dictionary->objectForKey(key.substr(44)), nullptr);
    EXPECT_EQ(dictionary->first()->textKey.size(), 256u);
    dictionary->release();
}

TEST_F(DictionaryTest, StringForKeyGivesEmptyStringForOtherClassesAndMissingKeys) {
    auto* dictionary = new Dictionary();
    dictionary->setObjectForKey(Integer::create(5), "n");
    // The result can be used without a null check, even though the key holds an Integer.
    EXPECT_EQ(dictionary->stringForKey("n")->text(), "");
    EXPECT_EQ(dictionary->stringForKey("missing")->text(), "");
    dictionary->release();
}

TEST_F(DictionaryTest, CopyKeepsKeysOrderAndTypeWithNewEqualStrings) {
    auto* dictionary = new Dictionary();
    dictionary->setObjectForKey(String::create("1"), "z");
    dictionary->setObjectForKey(String::create("2"), "a");
    auto* copy = static_cast<Dictionary*>(dictionary->copyObject());
    // The keys were added as z, then a, so this order shows that the copy keeps insertion order
    // and does not sort.
    EXPECT_EQ(keysOf(copy), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(copy->keyType(), DictionaryKeyType::Text);
    // Different pointers with equal text show that the values were copied rather than shared.
    EXPECT_NE(copy->objectForKey("z"), dictionary->objectForKey("z"));
    EXPECT_EQ(copy->stringForKey("a")->text(), "2");
    copy->release();

    // With no entry to take a type from, the copy must stay untyped as well.
    auto* untyped = new Dictionary();
    auto* untypedCopy = static_cast<Dictionary*>(untyped->copyObject());
    EXPECT_EQ(untypedCopy->keyType(), DictionaryKeyType::None);
    untypedCopy->release();
    untyped->release();
    dictionary->release();
}
