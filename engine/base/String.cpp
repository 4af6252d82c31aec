/*
 * Builds and converts the scalar value objects. The create functions return autoreleased objects,
 * numbers are read with atof and atoi, so text that starts with no number gives 0, and each
 * acceptVisitor calls the visitor method for its own type.
 */
#include "engine/base/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/DataVisitor.h"

namespace engine {

String* String::create(std::string text) { return autoreleased(new String(std::move(text))); }

// Bytes after the first zero are dropped: five bytes "ab", zero, "cd" give "ab". With no zero
// inside length, all of them are taken, so the input needs no terminator.
String* String::createFromBytes(const void* bytes, std::size_t length) {
    if (bytes == nullptr) {
        return nullptr;
    }
    const char* chars = static_cast<const char*>(bytes);
    const void* zero = std::memchr(chars, 0, length);
    std::size_t textLength = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - chars) : length;
    return create(std::string(chars, textLength));
}

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so the first pass runs on a copy and leaves args for the
    // second.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative size is vsnprintf's failure and ends as an empty text.
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return create(std::move(text));
}

float String::floatValue() const { return text_.empty() ? 0.0f : static_cast<float>(std::atof(text_.c_str())); }

double String::doubleValue() const { return text_.empty() ? 0.0 : std::atof(text_.c_str()); }

int String::intValue() const { return text_.empty() ? 0 : std::atoi(text_.c_str()); }

bool String::boolValue() const { return !(text_.empty() || text_ == "0" || text_ == "false"); }

Object* String::copyObject() const { return new String(text_); }

bool String::isSameObject(const Object* other) const {
    auto* otherString = dynamic_cast<const String*>(other);
    return otherString != nullptr && otherString->text_ == text_;
}

void String::acceptVisitor(DataVisitor& visitor) { visitor.visitString(this); }

Integer* Integer::create(int32_t value) { return autoreleased(new Integer(value)); }

void Integer::acceptVisitor(DataVisitor& visitor) { visitor.visitInteger(this); }

Bool* Bool::create(bool value) { return autoreleased(new Bool(value)); }

void Bool::acceptVisitor(DataVisitor& visitor) { visitor.visitBool(this); }

}  // namespace engine
