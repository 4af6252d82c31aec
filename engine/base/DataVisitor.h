#pragma once
// DataVisitor walks trees of engine values without knowing their classes; each
// object's acceptVisitor picks the operation of its own class. PrettyPrinter
// turns such a tree into indented text.

#include <string>

namespace engine {

class Object;
class Set;
class Dictionary;
class Array;
class String;
class Integer;
class Bool;

class DataVisitor {
public:
    virtual ~DataVisitor() = default;
    virtual void visitObject(const Object* object) = 0;
    virtual void visitSet(const Set* set);
    virtual void visitDictionary(const Dictionary* dictionary);
    virtual void visitArray(const Array* array);
    virtual void visitString(const String* string);
    virtual void visitInteger(const Integer* integer);
    virtual void visitBool(const Bool* boolean);
};

class PrettyPrinter : public DataVisitor {
public:
    explicit PrettyPrinter(int indentLevel = 0);

    void setIndentLevel(int level);
    void clear() { result_.clear(); }
    std::string getResult() const { return result_; }

    void visitObject(const Object* object) override;
    void visitSet(const Set* set) override;
    void visitDictionary(const Dictionary* dictionary) override;
    void visitArray(const Array* array) override;
    void visitString(const String* string) override;
    void visitInteger(const Integer* integer) override;
    void visitBool(const Bool* boolean) override;

private:
    std::string printed(const Object* object) const;

    int indentLevel_ = 0;
    std::string indent_;
    std::string result_;
};

}  // namespace engine
