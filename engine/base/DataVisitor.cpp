/*
 * Sends each visited value to a method for its class, and builds indented text from the results. A
 * container prints its opening tag, raises the indent, prints its members through printed(), then
 * lowers the indent for the closing tag. Each member gets a fresh printer whose text is appended
 * to the parent's, so nesting depth follows the recursion.
 */
#include "engine/base/DataVisitor.h"

#include <cstdio>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Set.h"
#include "engine/base/String.h"

namespace engine {

// By default every class-specific visit falls back to visitObject, so a visitor must define that
// one and overrides others only where it treats a class differently.
void DataVisitor::visitSet(const Set* set) { visitObject(set); }
void DataVisitor::visitDictionary(const Dictionary* dictionary) { visitObject(dictionary); }
void DataVisitor::visitArray(const Array* array) { visitObject(array); }
void DataVisitor::visitString(const String* string) { visitObject(string); }
void DataVisitor::visitInteger(const Integer* integer) { visitObject(integer); }
void DataVisitor::visitBool(const Bool* boolean) { visitObject(boolean); }

PrettyPrinter::PrettyPrinter(int indentLevel) { setIndentLevel(indentLevel); }

// Keeps the number and the tab string in step; zero or a negative level gives no indent.
void PrettyPrinter::setIndentLevel(int level) {
    indentLevel_ = level;
    indent_.assign(level > 0 ? static_cast<std::size_t>(level) : 0, '\t');
}

// The inner printer starts at the current, already raised level, so a nested container lines its
// tags up with its siblings.
std::string PrettyPrinter::printed(const Object* object) const {
    PrettyPrinter inner(indentLevel_);
    // acceptVisitor is not const in the object model; printing does not modify.
    const_cast<Object*>(object)->acceptVisitor(inner);
    return inner.getResult();
}

// Objects without a printed form of their own appear as their address, which differs between runs.
void PrettyPrinter::visitObject(const Object* object) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", static_cast<const void*>(object));
    result_ += buffer;
}

void PrettyPrinter::visitBool(const Bool* boolean) { result_ += boolean->getValue() ? "true" : "false"; }

void PrettyPrinter::visitInteger(const Integer* integer) { result_ += std::to_string(integer->getValue()); }

void PrettyPrinter::visitString(const String* string) { result_ += string->text(); }

// At level 0, elements a and b give an opening tag, a tab with "00: a", a tab with "01: b" and a
// closing tag, each on its own line. The text starts with a newline, so a nested array begins
// below its label.
void PrettyPrinter::visitArray(const Array* array) {
    result_ += "\n" + indent_ + "<array>\n";
    setIndentLevel(indentLevel_ + 1);
    for (uint32_t i = 0; i < array->count(); ++i) {
        if (i > 0) {
            result_ += "\n";
        }
        char head[16];
        // Indexes are padded to two digits but not cut: 7 gives "07: " and 123 gives "123: ".
        std::snprintf(head, sizeof head, "%02u: ", i);
        result_ += indent_ + head + printed(array->objectAt(i));
    }
    setIndentLevel(indentLevel_ - 1);
    result_ += "\n" + indent_ + "</array>";
}

// Follows the element list, so entries appear in the dictionary's own order, not sorted by key.
void PrettyPrinter::visitDictionary(const Dictionary* dictionary) {
    result_ += "\n" + indent_ + "<dict>\n";
    setIndentLevel(indentLevel_ + 1);
    for (DictionaryElement* element = dictionary->first(); element != nullptr; element = element->next) {
        if (element != dictionary->first()) {
            result_ += "\n";
        }
        result_ += indent_ + element->textKey + ": " + printed(element->object);
    }
    setIndentLevel(indentLevel_ - 1);
    result_ += "\n" + indent_ + "</dict>";
}

void PrettyPrinter::visitSet(const Set* set) {
    result_ += "\n" + indent_ + "<set>\n";
    setIndentLevel(indentLevel_ + 1);
    bool first = true;
    for (Object* member : *set) {
        if (!first) {
            result_ += "\n";
        }
        first = false;
        result_ += indent_ + printed(member);
    }
    setIndentLevel(indentLevel_ - 1);
    // Unlike the array and dictionary forms, a set ends with a newline after its closing tag.
    result_ += "\n" + indent_ + "</set>\n";
}

}  // namespace engine
