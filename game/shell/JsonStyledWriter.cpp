#include "game/shell/JsonStyledWriter.h"

#include <json/writer.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace game {

namespace {

constexpr unsigned rightMargin = 74;
constexpr unsigned indentSize = 3;

class StyledWriter {
public:
    StyledWriter() {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = false;
        quoter_.reset(builder.newStreamWriter());
    }

    std::string write(const Json::Value& root) {
        document_.clear();
        indent_.clear();
        writeValue(root);
        document_ += '\n';
        return document_;
    }

private:
    void pushValue(const std::string& value) {
        if (addChildValues_) {
            childValues_.push_back(value);
        } else {
            document_ += value;
        }
    }

    void writeValue(const Json::Value& value) {
        switch (value.type()) {
            case Json::nullValue:
                pushValue("null");
                break;
            case Json::intValue:
                pushValue(Json::valueToString(value.asLargestInt()));
                break;
            case Json::uintValue:
                pushValue(Json::valueToString(value.asLargestUInt()));
                break;
            case Json::realValue:
                pushValue(styledJsonReal(value.asDouble()));
                break;
            case Json::stringValue:
                pushValue(quoted(value.asString()));
                break;
            case Json::booleanValue:
                pushValue(value.asBool() ? "true" : "false");
                break;
            case Json::arrayValue:
                writeArrayValue(value);
                break;
            case Json::objectValue:
                writeObjectValue(value);
                break;
        }
    }

    void writeObjectValue(const Json::Value& value) {
        const Json::Value::Members members = value.getMemberNames();
        if (members.empty()) {
            pushValue("{}");
            return;
        }
        writeWithIndent("{");
        indent();
        for (auto it = members.begin(); it != members.end();) {
            writeWithIndent(quoted(*it));
            document_ += " : ";
            writeValue(value[*it]);
            if (++it == members.end()) {
                break;
            }
            document_ += ',';
        }
        unindent();
        writeWithIndent("}");
    }

    void writeArrayValue(const Json::Value& value) {
        const Json::ArrayIndex size = value.size();
        if (size == 0) {
            pushValue("[]");
            return;
        }
        if (isMultilineArray(value)) {
            writeWithIndent("[");
            indent();
            const bool hasChildValues = !childValues_.empty();
            // Nested arrays refill childValues_: work from a copy.
            const std::vector<std::string> children = childValues_;
            for (Json::ArrayIndex index = 0;;) {
                if (hasChildValues) {
                    writeWithIndent(children[index]);
                } else {
                    writeIndent();
                    writeValue(value[index]);
                }
                if (++index == size) {
                    break;
                }
                document_ += ',';
            }
            unindent();
            writeWithIndent("]");
        } else {
            document_ += "[ ";
            for (Json::ArrayIndex index = 0; index < size; ++index) {
                if (index > 0) {
                    document_ += ", ";
                }
                document_ += childValues_[index];
            }
            document_ += " ]";
        }
    }

    bool isMultilineArray(const Json::Value& value) {
        const Json::ArrayIndex size = value.size();
        bool multiline = size * 3 >= rightMargin;
        childValues_.clear();
        for (Json::ArrayIndex index = 0; index < size && !multiline; ++index) {
            const Json::Value& child = value[index];
            multiline = (child.isArray() || child.isObject()) && !child.empty();
        }
        if (!multiline) {
            childValues_.reserve(size);
            addChildValues_ = true;
            Json::ArrayIndex lineLength = 4 + (size - 1) * 2;
            for (Json::ArrayIndex index = 0; index < size; ++index) {
                writeValue(value[index]);
                lineLength += static_cast<Json::ArrayIndex>(childValues_[index].length());
            }
            addChildValues_ = false;
            multiline = lineLength >= rightMargin;
        }
        return multiline;
    }

    // The whole text quoted and escaped as the classic writer escapes it; a
    // zero character inside is written as \u0000 instead of ending the text.
    std::string quoted(const std::string& text) {
        std::ostringstream out;
        quoter_->write(Json::Value(text), &out);
        return out.str();
    }

    void writeIndent() {
        if (!document_.empty()) {
            const char last = document_.back();
            if (last == ' ') {
                return;
            }
            if (last != '\n') {
                document_ += '\n';
            }
        }
        document_ += indent_;
    }

    void writeWithIndent(const std::string& value) {
        writeIndent();
        document_ += value;
    }

    void indent() { indent_.append(indentSize, ' '); }
    void unindent() { indent_.resize(indent_.size() - indentSize); }

    std::string document_;
    std::string indent_;
    std::vector<std::string> childValues_;
    bool addChildValues_ = false;
    std::unique_ptr<Json::StreamWriter> quoter_;
};

}  // namespace

std::string styledJsonReal(double value) {
    // No JSON number stands for these, and the reader refuses the "1e+9999"
    // the library once printed, which would make the whole file unreadable:
    // they are written as null and read back as missing.
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%#.16g", value);
    // Cut the zero padding on the right down to one digit after the point;
    // exponent forms are left as they are.
    std::string text = buffer;
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.find('e') != std::string::npos) {
        return text;
    }
    std::size_t last = text.find_last_not_of('0');
    text.erase(last == point ? point + 2 : last + 1);
    return text;
}

std::string styledJsonText(const Json::Value& root) { return StyledWriter().write(root); }

}  // namespace game
