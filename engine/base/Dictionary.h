#pragma once
// Dictionary: objects keyed either by text or by 32-bit ints; the first key
// fixes the kind for the dictionary's whole life, even once it is empty again.
// Iteration follows insertion order; replacing a key's object moves the key to
// the end. Each element holds one reference to its object. Text keys longer
// than 256 characters are stored (and found) by their last 256 characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace engine {

class String;

enum class DictionaryKeyType : int32_t { None = 0, Text = 1, Int = 2 };

struct DictionaryElement {
    static constexpr std::size_t maxKeyLength = 256;

    std::string textKey;
    int32_t intKey = 0;
    Object* object = nullptr;
    DictionaryElement* next = nullptr;
    DictionaryElement* previous = nullptr;
};

class Dictionary : public Object {
public:
    Dictionary();
    ~Dictionary() override;

    static Dictionary* create();
    // Reads a property-list file; the result is owned by the caller, null when
    // no dictionary could be built.
    static Dictionary* createFromFile(const std::string& path);
    bool writeToFile(const std::string& path);

    Object* objectForKey(std::string_view key) const;
    Object* objectForIntKey(int32_t key) const;
    // The String stored under the key, else a new autoreleased empty String.
    String* stringForKey(std::string_view key) const;

    void setObjectForKey(Object* object, std::string_view key);
    void setObjectForIntKey(Object* object, int32_t key);
    void removeObjectForKey(std::string_view key);
    void removeObjectForIntKey(int32_t key);
    void removeAllObjects();

    uint32_t count() const { return count_; }
    DictionaryKeyType keyType() const { return keyType_; }
    // Iteration in insertion order: for (auto* e = d->first(); e; e = e->next)
    DictionaryElement* first() const { return first_; }

    Object* copyObject() const override;
    void acceptVisitor(DataVisitor& visitor) override;

private:
    struct Index;

    DictionaryElement* findText(std::string_view key) const;
    DictionaryElement* findInt(int32_t key) const;
    void setElement(DictionaryElement* found, Object* object, std::string_view textKey, int32_t intKey);
    void insertElement(Object* object, std::string_view textKey, int32_t intKey);
    void removeElement(DictionaryElement* element);

    DictionaryKeyType keyType_ = DictionaryKeyType::None;
    DictionaryElement* first_ = nullptr;
    DictionaryElement* last_ = nullptr;
    uint32_t count_ = 0;
    Index* index_ = nullptr;
};

}  // namespace engine
