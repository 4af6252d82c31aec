/*
 * Turns a JSON tree into text, building one growing string. StyledWriter walks the tree
 * recursively and hands each scalar to pushValue, which sends it to the document or, while an
 * array is being measured, to a side list. Strings and keys go through quotedJsonText and reals
 * through styledJsonReal, which can also be called on their own. Line breaks are decided from the
 * last character written, so the order in which pieces are appended matters.
 */
#include "game/shell/JsonStyledWriter.h"

#include <json/writer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace game {

namespace {

// An array whose one-line form reaches this many characters is broken over lines; neither the
// indent nor the key before it is counted.
constexpr unsigned rightMargin = 74;
constexpr unsigned indentSize = 3;

// The document, the current indent and the measured children are shared through the recursion.
// While addChildValues_ is set, only scalars and empty containers are written, so each writeValue
// call adds exactly one entry to childValues_.
class StyledWriter {
public:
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
        // After a key the document ends in a space, so writeIndent adds nothing and the brace
        // stays on the key's line.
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
            // The children's text is left in childValues_ when the array was only too long. The
            // list is empty when measuring was skipped for the array's size or a filled child, and
            // the elements are then still to be written here.
            const bool hasChildValues = !childValues_.empty();
            // Nested arrays refill childValues_: work from a copy.
            const std::vector<std::string> children = childValues_;
            for (Json::ArrayIndex index = 0;;) {
                if (hasChildValues) {
                    writeWithIndent(children[index]);
                } else {
                    // This indent ends in a space, so a nested container's own writeIndent adds
                    // nothing and its bracket stays on this line.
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
        // Counts three characters an element: 25 elements (75) are broken over lines without being
        // measured, 24 (72) are not yet.
        bool multiline = size * 3 >= rightMargin;
        childValues_.clear();
        for (Json::ArrayIndex index = 0; index < size && !multiline; ++index) {
            const Json::Value& child = value[index];
            // An empty container still fits on the line as [] or {}. A filled one forces line
            // breaks, which also keeps the measuring pass below from recursing into it.
            multiline = (child.isArray() || child.isObject()) && !child.empty();
        }
        if (!multiline) {
            childValues_.reserve(size);
            addChildValues_ = true;
            // Four characters for the brackets with their spaces and two for each comma and space.
            // For 1.0 and 2.0 that is 4 + 2 + 3 + 3 = 12, the length of "[ 1.0, 2.0 ]".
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

    std::string quoted(const std::string& text) { return quotedJsonText(text); }

    // Starts a new indented line unless the text ends in a space, which means that an indent or
    // the separator after a key was just written. A value never ends in a space, since strings end
    // in their quote.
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
};

// The length of the well-formed UTF-8 sequence starting at `at` (2 to 4) and
// its code point; 0 when the bytes there are none: a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate or a value past U+10FFFF.
std::size_t utf8Sequence(const std::string& text, std::size_t at, unsigned& codePoint) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    std::size_t length = 0;
    unsigned lowest = 0;
    // 0xc0 and 0xc1 could start only overlong forms and bytes above 0xf4 only values past
    // U+10FFFF, so they end in the 0 return below.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    // Each continuation byte adds its low six bits: 0xc3 0xa9 gives 0x03 first, then (0x03 << 6) |
    // 0x29 = 0xe9.
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(at + i);
        if ((next & 0xc0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3fu);
    }
    // The lead byte does not rule out every bad form: 0xe0 0x80 0x80 decodes to 0, below 0x800,
    // and 0xed 0xa0 0x80 to the surrogate 0xd800.
    if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
        return 0;
    }
    return length;
}

void appendEscape(std::string& out, unsigned unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unit);
    out += buffer;
}

}  // namespace

std::string quotedJsonText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    appendEscape(out, c);
                } else if (c < 0x80) {
                    out += static_cast<char>(c);
                } else {
                    unsigned codePoint = 0;
                    const std::size_t length = utf8Sequence(text, at, codePoint);
                    if (length == 0) {
                        // No character: the byte is kept as it is, alone.
                        out += static_cast<char>(c);
                        // Leaves the switch, so ++at steps over this one byte and the next is
                        // examined afresh.
                        break;
                    }
                    if (codePoint < 0x10000) {
                        appendEscape(out, codePoint);
                    } else {
                        // U+1F600 leaves 0xf600 here; its upper bits give 0xd800 + 0x3d = 0xd83d
                        // and its low ten bits 0xdc00 + 0x200 = 0xde00.
                        codePoint -= 0x10000;
                        appendEscape(out, 0xd800 + (codePoint >> 10));
                        appendEscape(out, 0xdc00 + (codePoint & 0x3ffu));
                    }
                    at += length;
                    // at already stands past the whole sequence; the ++at after the switch would
                    // skip a byte.
                    continue;
                }
                break;
        }
        ++at;
    }
    out += '"';
    return out;
}

std::string styledJsonReal(double value) {
    // No JSON number stands for these, and the reader refuses the "1e+9999"
    // the library once printed, which would make the whole file unreadable:
    // they are written as null and read back as missing.
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    // The # flag keeps the point and the trailing zeros, so a whole number still shows as a real:
    // 50 prints as 50.00000000000000 before the cut below.
    std::snprintf(buffer, sizeof buffer, "%#.16g", value);
    // Sixteen digits of the largest reals round past the largest double,
    // which no reader takes back: those few are written with seventeen.
    if (!std::isfinite(std::strtod(buffer, nullptr))) {
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        return buffer;
    }
    // Cut the zero padding on the right down to one digit after the point;
    // exponent forms are left as they are.
    std::string text = buffer;
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.find('e') != std::string::npos) {
        return text;
    }
    // Sixteen digits before the point (1e15 to 1e16) leave none after it.
    if (point + 1 == text.size()) {
        return text + '0';
    }
    // The point is no zero, so the search finds something in every case. 0.2500000000000000 is cut
    // after the 5; for 50.00000000000000 the search stops at the point and one zero is kept.
    const std::size_t last = text.find_last_not_of('0');
    text.erase(last == point ? point + 2 : last + 1);
    return text;
}

std::string styledJsonText(const Json::Value& root) { return StyledWriter().write(root); }

}  // namespace game
