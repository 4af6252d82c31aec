#pragma once
// A node that shows a text: bitmap-font labels and atlas labels.

#include <string>

namespace engine {

class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;

    virtual void setLabelText(const std::string& text) = 0;
    virtual const std::string& getLabelText() const = 0;
};

}  // namespace engine
