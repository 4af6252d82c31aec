#pragma once
// XML property lists: the reader that turns a document into a tree of
// Dictionary, Array and String objects (every scalar comes back as a String;
// "true"/"false" as "1"/"0"), fed element by element from the XML parser, and
// the writer that turns a Dictionary back into a document.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Array;
class Dictionary;
class Object;

// Receives the elements of a parsed document in document order.
class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    // attributes: alternating names and values, ending with a null.
    virtual void onElementStart(const char* name, const char** attributes) = 0;
    virtual void onElementEnd(const char* name) = 0;
    virtual void onText(const char* text, std::size_t length) = 0;
};

// Parses the text and reports its elements; false when the XML was malformed
// (whatever parsed is still reported).
bool saxParseBuffer(SaxDelegate& delegate, const char* text, std::size_t length);

// Builds the tree. The reader keeps every container it made alive until it is
// destroyed; takeRootDictionary/takeRootArray hand one reference to the caller.
class DictMaker : public SaxDelegate {
public:
    enum class ResultKind { Dictionary = 1, Array = 2 };

    explicit DictMaker(ResultKind kind);
    ~DictMaker() override;
    DictMaker(const DictMaker&) = delete;
    DictMaker& operator=(const DictMaker&) = delete;

    void onElementStart(const char* name, const char** attributes) override;
    void onElementEnd(const char* name) override;
    void onText(const char* text, std::size_t length) override;

    Dictionary* takeRootDictionary();
    Array* takeRootArray();

private:
    enum State { None = 0, Key = 1, DictState = 2, IntegerState = 3, RealState = 4, StringState = 5, ArrayState = 6 };

    void place(Object* value, int container);

    ResultKind kind_;
    Array* rootArray_ = nullptr;
    Dictionary* rootDictionary_ = nullptr;
    Dictionary* currentDictionary_ = nullptr;
    std::vector<Dictionary*> dictionaryStack_;
    std::string currentKey_;
    std::string currentValue_;
    int state_ = None;
    Array* currentArray_ = nullptr;
    std::vector<Array*> arrayStack_;
    std::vector<int> stateStack_;
    std::vector<Object*> made_;
};

// The document text of a dictionary (a null dictionary gives an empty "dict").
std::string plistDocumentText(const Dictionary* dictionary);

}  // namespace engine
