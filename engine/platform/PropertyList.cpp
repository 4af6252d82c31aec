/*
 * Reads property lists into reference-counted dictionaries and arrays, and writes dictionaries
 * back as XML. For reading, the text is parsed into a document tree, the tree is replayed as
 * start, text and end events, and DictMaker builds the containers from them with stacks of the
 * ones still open. The finished root is then taken out of the maker, which releases its other
 * references when it goes. For writing, mutually recursive helpers build an element tree that is
 * printed to a string and written to disk in one call.
 */
#include "engine/platform/PropertyList.h"

#include <tinyxml2.h>

#include <cstring>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace {

// Forwards the parser's visits to a SAX delegate.
class XmlSaxHandler : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHandler(SaxDelegate& delegate) : delegate_(delegate) {}

    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* attribute) override {
        // Names and values alternate and a null pointer ends the list, so an element without
        // attributes passes just the null. The strings belong to the document and must not be kept
        // after it is gone.
        std::vector<const char*> attributes;
        for (; attribute != nullptr; attribute = attribute->Next()) {
            attributes.push_back(attribute->Name());
            attributes.push_back(attribute->Value());
        }
        attributes.push_back(nullptr);
        delegate_.onElementStart(element.Value(), attributes.data());
        return true;
    }

    bool VisitExit(const tinyxml2::XMLElement& element) override {
        delegate_.onElementEnd(element.Value());
        return true;
    }

    bool Visit(const tinyxml2::XMLText& text) override {
        const char* value = text.Value();
        delegate_.onText(value, std::strlen(value));
        return true;
    }

private:
    SaxDelegate& delegate_;
};

}  // namespace

bool saxParseBuffer(SaxDelegate& delegate, const char* text, std::size_t length) {
    // Entities are decoded and whitespace inside text is kept as written, so a string value keeps
    // its line breaks and repeated spaces.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    tinyxml2::XMLError error = document.Parse(text, length);
    XmlSaxHandler handler(delegate);
    // The document's children are visited one by one, and the parse error is looked at only
    // afterwards, so whatever nodes the document holds are delivered before false is returned.
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (!node->Accept(&handler)) {
            break;
        }
    }
    if (error != tinyxml2::XML_SUCCESS) {
        logMessage("PROPERTY LIST PARSE ERROR: %s", document.ErrorStr());
        return false;
    }
    return true;
}

DictMaker::DictMaker(ResultKind kind) : kind_(kind) {}

// A root that was taken out is null by now and stays with its new owner. Each container also has
// its creation reference in made_, which is dropped here; containers placed in a parent live on
// through the parent's own reference.
DictMaker::~DictMaker() {
    if (rootArray_ != nullptr) {
        rootArray_->release();
    }
    if (rootDictionary_ != nullptr) {
        rootDictionary_->release();
    }
    for (Object* object : made_) {
        object->release();
    }
}

// A value with no open container of the wanted kind is dropped. Under a dictionary it is stored
// with the last key read.
void DictMaker::place(Object* value, int container) {
    if (container == ArrayState && currentArray_ != nullptr) {
        currentArray_->addObject(value);
    } else if (container == DictState && currentDictionary_ != nullptr) {
        currentDictionary_->setObjectForKey(value, currentKey_);
    }
}

void DictMaker::onElementStart(const char* name, const char**) {
    if (std::strcmp(name, "dict") == 0) {
        auto* dictionary = new Dictionary();
        made_.push_back(dictionary);
        // The first dict met becomes the root, at whatever depth it stands: in a list whose outer
        // element is an array, that is the first dict inside it. The extra retain is the reference
        // takeRootDictionary hands over.
        if (kind_ == ResultKind::Dictionary && rootDictionary_ == nullptr) {
            rootDictionary_ = dictionary;
            dictionary->retain();
        }
        // The new dictionary is linked to its parent while still empty and filled afterwards. This
        // must come before the pushes below, since the tops of the stacks still name the parent
        // here.
        if (!stateStack_.empty()) {
            if (stateStack_.back() == ArrayState) {
                place(dictionary, ArrayState);
            } else if (!dictionaryStack_.empty()) {
                dictionaryStack_.back()->setObjectForKey(dictionary, currentKey_);
            }
        }
        currentDictionary_ = dictionary;
        stateStack_.push_back(DictState);
        dictionaryStack_.push_back(dictionary);
        state_ = DictState;
    } else if (std::strcmp(name, "key") == 0) {
        state_ = Key;
    } else if (std::strcmp(name, "integer") == 0) {
        state_ = IntegerState;
    } else if (std::strcmp(name, "real") == 0) {
        state_ = RealState;
    } else if (std::strcmp(name, "string") == 0) {
        state_ = StringState;
    } else if (std::strcmp(name, "array") == 0) {
        auto* array = new Array();
        made_.push_back(array);
        if (kind_ == ResultKind::Array && rootArray_ == nullptr) {
            rootArray_ = array;
            array->retain();
        }
        // Mirrors the dict branch: the parent is found from the stacks before the new array is
        // pushed on them.
        if (!stateStack_.empty()) {
            if (stateStack_.back() == DictState) {
                place(array, DictState);
            } else if (!arrayStack_.empty()) {
                arrayStack_.back()->addObject(array);
            }
        }
        currentArray_ = array;
        stateStack_.push_back(ArrayState);
        arrayStack_.push_back(array);
        state_ = ArrayState;
    } else {
        // Elements such as plist, true and false carry no text of interest, so text that follows
        // them is ignored.
        state_ = None;
    }
}

void DictMaker::onElementEnd(const char* name) {
    // Read before anything is popped: for a scalar element the top of the stack is the container
    // that encloses it.
    const int container = stateStack_.empty() ? DictState : stateStack_.back();
    if (std::strcmp(name, "dict") == 0) {
        if (!stateStack_.empty()) {
            stateStack_.pop_back();
        }
        if (!dictionaryStack_.empty()) {
            dictionaryStack_.pop_back();
        }
        // Goes back to the nearest open dictionary, even with arrays in between. In a dict holding
        // an array of dicts, closing an inner dict makes the outer one current again, ready for
        // the keys after the array.
        if (!dictionaryStack_.empty()) {
            currentDictionary_ = dictionaryStack_.back();
        }
    } else if (std::strcmp(name, "array") == 0) {
        if (!stateStack_.empty()) {
            stateStack_.pop_back();
        }
        if (!arrayStack_.empty()) {
            arrayStack_.pop_back();
        }
        if (!arrayStack_.empty()) {
            currentArray_ = arrayStack_.back();
        }
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        // The value lies in the element's name, and it is stored as the String "1" or "0", not as
        // a Bool.
        auto* value = new String(name[0] == 't' ? "1" : "0");
        place(value, container);
        value->release();
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
               std::strcmp(name, "real") == 0) {
        // Integers and reals are kept as their text too, so every scalar in a loaded list is a
        // String. An empty element gives an empty String.
        auto* value = new String(currentValue_);
        place(value, container);
        // Drops the creation reference. A container must have taken its own in place(); a value
        // that was not placed ends here.
        value->release();
        // Text is appended in onText, so without this the next value would begin with this one.
        currentValue_.clear();
    }
    // Stops the whitespace between elements from being taken as part of a key or value.
    state_ = None;
}

void DictMaker::onText(const char* text, std::size_t length) {
    switch (state_) {
        case Key:
            // A key replaces the one before, while a value below is appended, so that text
            // arriving in several pieces is joined.
            currentKey_.assign(text, length);
            break;
        case IntegerState:
        case RealState:
        case StringState:
            currentValue_.append(text, length);
            break;
        default:
            break;
    }
}

// Passes the retained reference to the caller, who must release it. A second call returns null, as
// does a call when no dict was met or the maker was made for arrays.
Dictionary* DictMaker::takeRootDictionary() { return std::exchange(rootDictionary_, nullptr); }

Array* DictMaker::takeRootArray() { return std::exchange(rootArray_, nullptr); }

namespace {

// Declared ahead because containers and their values build each other recursively.
tinyxml2::XMLElement* plistValueElement(tinyxml2::XMLDocument& document, const Object* value);

tinyxml2::XMLElement* plistDictElement(tinyxml2::XMLDocument& document, const Dictionary* dictionary) {
    tinyxml2::XMLElement* element = document.NewElement("dict");
    // A null dictionary is written as an empty dict element, so the document still has a root
    // value.
    if (dictionary == nullptr) {
        return element;
    }
    for (DictionaryElement* entry = dictionary->first(); entry != nullptr; entry = entry->next) {
        tinyxml2::XMLElement* key = document.NewElement("key");
        key->SetText(entry->textKey.c_str());
        element->InsertEndChild(key);
        if (tinyxml2::XMLElement* value = plistValueElement(document, entry->object)) {
            element->InsertEndChild(value);
        }
    }
    return element;
}

tinyxml2::XMLElement* plistArrayElement(tinyxml2::XMLDocument& document, const Array* array) {
    tinyxml2::XMLElement* element = document.NewElement("array");
    for (Object* item : *array) {
        if (tinyxml2::XMLElement* value = plistValueElement(document, item)) {
            element->InsertEndChild(value);
        }
    }
    return element;
}

// Picks the element by the object's run-time type and returns null for a type it has no element
// for; an array leaves such items out. The types do not survive a round trip: an Integer 5 is read
// back as the String "5", and a true Bool as "1".
tinyxml2::XMLElement* plistValueElement(tinyxml2::XMLDocument& document, const Object* value) {
    if (auto* text = dynamic_cast<const String*>(value)) {
        tinyxml2::XMLElement* element = document.NewElement("string");
        element->SetText(text->cString());
        return element;
    }
    if (auto* number = dynamic_cast<const Integer*>(value)) {
        tinyxml2::XMLElement* element = document.NewElement("integer");
        element->SetText(std::to_string(number->getValue()).c_str());
        return element;
    }
    if (auto* flag = dynamic_cast<const Bool*>(value)) {
        return document.NewElement(flag->getValue() ? "true" : "false");
    }
    if (auto* array = dynamic_cast<const Array*>(value)) {
        return plistArrayElement(document, array);
    }
    if (auto* dictionary = dynamic_cast<const Dictionary*>(value)) {
        return plistDictElement(document, dictionary);
    }
    return nullptr;
}

}  // namespace

std::string plistDocumentText(const Dictionary* dictionary) {
    tinyxml2::XMLDocument document;
    // The library adds the "<?" and "?>" around a declaration and the "<!" and ">" around an
    // unknown node, so the texts here leave them out.
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
    document.InsertEndChild(document.NewUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\""));
    tinyxml2::XMLElement* root = document.NewElement("plist");
    root->SetAttribute("version", "1.0");
    document.InsertEndChild(root);
    root->InsertEndChild(plistDictElement(document, dictionary));
    // With no file given the printer writes to memory, and false asks for indented rather than
    // compact output.
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    // CStrSize counts the terminating zero, which must not end up in the file.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

// Returns null for a file that is missing or empty, or in which no dict was found. Otherwise the
// caller owns one reference to the result and must release it.
Dictionary* FileUtils::createDictionaryFromFile(const std::string& name) {
    const std::string fullPath = fullPathForFilename(name);
    FileData data = getFileData(fullPath, "rt");
    if (!data || data.size == 0) {
        return nullptr;
    }
    // The maker must outlive the parse and the take; its destructor then drops the references it
    // still holds, leaving the caller's root alive.
    DictMaker maker(DictMaker::ResultKind::Dictionary);
    saxParseBuffer(maker, reinterpret_cast<const char*>(data.data()), data.size);
    return maker.takeRootDictionary();
}

Array* FileUtils::createArrayFromFile(const std::string& name) {
    const std::string fullPath = fullPathForFilename(name);
    FileData data = getFileData(fullPath, "rt");
    if (!data || data.size == 0) {
        return nullptr;
    }
    // The kind decides which container counts as the root: here the first array met, even one
    // nested in a dict.
    DictMaker maker(DictMaker::ResultKind::Array);
    saxParseBuffer(maker, reinterpret_cast<const char*>(data.data()), data.size);
    return maker.takeRootArray();
}

bool FileUtils::writeDictionaryToFile(Dictionary* dictionary, const std::string& path) {
    // The whole text is built in memory before the file is touched.
    if (!writeFileAtomically(path, plistDocumentText(dictionary))) {
        logMessage("FAILED TO WRITE PROPERTY LIST: %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
