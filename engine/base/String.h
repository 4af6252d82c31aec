#pragma once
// String, Integer and Bool: the value objects the containers hold. Property
// lists bring every scalar back as a String; consumers convert it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"

namespace engine {

class String : public Object {
public:
    String() = default;
    explicit String(const char* text) : text_(text ? text : "") {}
    explicit String(std::string text) : text_(std::move(text)) {}

    static String* create(std::string text);
    // A copy of the bytes read as a terminated text (a zero byte ends it);
    // null for a null pointer.
    static String* createFromBytes(const void* bytes, std::size_t length);
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* cString() const { return text_.c_str(); }
    const std::string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }
    void setText(std::string text) { text_ = std::move(text); }

    // atof of the text; 0 for an empty text.
    float floatValue() const;
    double doubleValue() const;
    int intValue() const;
    // False for "", "0" and "false" (exact), true otherwise.
    bool boolValue() const;

    Object* copyObject() const override;
    bool isSameObject(const Object* other) const override;
    void acceptVisitor(DataVisitor& visitor) override;

private:
    std::string text_;
};

class Integer : public Object {
public:
    explicit Integer(int32_t value) : value_(value) {}
    static Integer* create(int32_t value);
    int32_t getValue() const { return value_; }
    void acceptVisitor(DataVisitor& visitor) override;

private:
    int32_t value_;
};

class Bool : public Object {
public:
    explicit Bool(bool value) : value_(value) {}
    static Bool* create(bool value);
    bool getValue() const { return value_; }
    void acceptVisitor(DataVisitor& visitor) override;

private:
    bool value_;
};

}  // namespace engine
