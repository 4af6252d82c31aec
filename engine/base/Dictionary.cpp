/*
 * Stores retained objects under text or integer keys, keeping order and fast lookup side by side.
 * A doubly linked list of elements owns the entries and fixes the order for iteration, copying and
 * printing, while a hash index points into it. Both setters pass through setElement, and
 * insertElement and removeElement are where list, index and count change together. The first
 * insertion through a setter fixes the key type, which later decides the map to use and stays
 * fixed even when the dictionary is emptied.
 */
#include "engine/base/Dictionary.h"

#include <unordered_map>

#include "engine/base/DataVisitor.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// The text keys are views into each element's own textKey, which saves a second copy but means an
// element must leave the map before it is deleted.
struct Dictionary::Index {
    std::unordered_map<std::string_view, DictionaryElement*> byText;
    std::unordered_map<int32_t, DictionaryElement*> byInt;
};

namespace {
// Keeps the end of an overlong key: one that exceeds the limit by 3 loses its first 3 characters.
// Long keys with the same tail therefore share one entry.
std::string_view storedKey(std::string_view key) {
    if (key.size() > DictionaryElement::maxKeyLength) {
        key.remove_prefix(key.size() - DictionaryElement::maxKeyLength);
    }
    return key;
}
}  // namespace

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() { removeAllObjects(); }

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

Dictionary* Dictionary::createFromFile(const std::string& path) {
    return FileUtils::instance()->createDictionaryFromFile(path);
}

bool Dictionary::writeToFile(const std::string& path) {
    return FileUtils::instance()->writeDictionaryToFile(this, path);
}

DictionaryElement* Dictionary::findText(std::string_view key) const {
    // The index exists only while there are entries, so null means an empty dictionary.
    if (index_ == nullptr) {
        return nullptr;
    }
    auto it = index_->byText.find(key);
    return it == index_->byText.end() ? nullptr : it->second;
}

DictionaryElement* Dictionary::findInt(int32_t key) const {
    if (index_ == nullptr) {
        return nullptr;
    }
    auto it = index_->byInt.find(key);
    return it == index_->byInt.end() ? nullptr : it->second;
}

Object* Dictionary::objectForKey(std::string_view key) const {
    if (keyType_ == DictionaryKeyType::None || count_ == 0) {
        return nullptr;
    }
    DictionaryElement* element = findText(key);
    return element ? element->object : nullptr;
}

Object* Dictionary::objectForIntKey(int32_t key) const {
    if (keyType_ == DictionaryKeyType::None || count_ == 0) {
        return nullptr;
    }
    DictionaryElement* element = findInt(key);
    return element ? element->object : nullptr;
}

// A missing key or a value of another class gives an empty String, so callers need no null check.
// Use objectForKey to tell a missing entry from an empty text.
String* Dictionary::stringForKey(std::string_view key) const {
    if (auto* text = dynamic_cast<String*>(objectForKey(key))) {
        return text;
    }
    return String::create("");
}

// The key is shortened before the search, so storing the same overlong key again finds and
// replaces its entry. All keys of one dictionary must be of the same kind, since insertElement
// picks the map by keyType_.
void Dictionary::setObjectForKey(Object* object, std::string_view key) {
    if (keyType_ == DictionaryKeyType::None) {
        keyType_ = DictionaryKeyType::Text;
    }
    key = storedKey(key);
    setElement(findText(key), object, key, 0);
}

void Dictionary::setObjectForIntKey(Object* object, int32_t key) {
    if (keyType_ == DictionaryKeyType::None) {
        keyType_ = DictionaryKeyType::Int;
    }
    setElement(findInt(key), object, {}, key);
}

// Replacing removes the old element and appends a new one, so the entry moves to the end:
// replacing a in a, b, c gives b, c, a.
void Dictionary::setElement(DictionaryElement* found, Object* object, std::string_view textKey,
                            int32_t intKey) {
    if (found == nullptr) {
        insertElement(object, textKey, intKey);
        return;
    }
    // Storing the same object again changes neither its position nor its reference count.
    if (found->object == object) {
        return;
    }
    // Keep the old object alive until the new one is stored: the key text may
    // even live inside it.
    Object* old = found->object;
    old->retain();
    std::string keyCopy(textKey);
    removeElement(found);
    insertElement(object, keyCopy, intKey);
    old->release();
}

// Callers make sure the key is absent; otherwise the index would point to the new element while
// the old one stayed in the list.
void Dictionary::insertElement(Object* object, std::string_view textKey, int32_t intKey) {
    object->retain();
    auto* element = new DictionaryElement;
    element->textKey.assign(textKey);
    element->intKey = intKey;
    element->object = object;
    element->previous = last_;
    if (last_ != nullptr) {
        last_->next = element;
    } else {
        first_ = element;
    }
    last_ = element;
    ++count_;
    if (index_ == nullptr) {
        index_ = new Index;
    }
    if (keyType_ == DictionaryKeyType::Int) {
        index_->byInt[intKey] = element;
    } else {
        // The key must be the element's own text, not the textKey argument, whose characters may
        // vanish after the call.
        index_->byText[element->textKey] = element;
    }
}

void Dictionary::removeElement(DictionaryElement* element) {
    if (keyType_ == DictionaryKeyType::Int) {
        index_->byInt.erase(element->intKey);
    } else {
        // Must come before the delete below, because the map's key is a view into this element.
        index_->byText.erase(element->textKey);
    }
    (element->previous ? element->previous->next : first_) = element->next;
    (element->next ? element->next->previous : last_) = element->previous;
    if (--count_ == 0) {
        delete index_;
        index_ = nullptr;
    }
    Object* object = element->object;
    delete element;
    // Released last, when list, index and count already agree, so a destructor that runs here
    // finds the dictionary in a consistent state.
    object->release();
}

void Dictionary::removeObjectForKey(std::string_view key) {
    if (keyType_ == DictionaryKeyType::None) {
        return;
    }
    if (DictionaryElement* element = findText(key)) {
        removeElement(element);
    }
}

void Dictionary::removeObjectForIntKey(int32_t key) {
    if (keyType_ == DictionaryKeyType::None) {
        return;
    }
    if (DictionaryElement* element = findInt(key)) {
        removeElement(element);
    }
}

void Dictionary::removeAllObjects() {
    // Starts again from first_ each round, since removeElement deletes the element and moves
    // first_ on.
    while (first_ != nullptr) {
        removeElement(first_);
    }
}

Object* Dictionary::copyObject() const {
    auto* copy = new Dictionary();
    // Set before the first insertion, because insertElement would otherwise file integer keys in
    // the text map.
    copy->keyType_ = keyType_;
    for (DictionaryElement* element = first_; element != nullptr; element = element->next) {
        Object* objectCopy = element->object->copyObject();
        // Values that yield no copy are skipped together with their keys.
        if (objectCopy == nullptr) {
            continue;
        }
        copy->insertElement(objectCopy, element->textKey, element->intKey);
        // insertElement took its own reference, so the one from copyObject is given back.
        objectCopy->release();
    }
    return copy;
}

void Dictionary::acceptVisitor(DataVisitor& visitor) { visitor.visitDictionary(this); }

}  // namespace engine
