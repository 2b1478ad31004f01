// The start-up question and the OK message.
#pragma once

#include <string>

namespace kelvo {

enum class Answer { Yes, No, Cancel };

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Closing the box without a button answers Cancel.
    virtual Answer AskYesNoCancel(const std::string& title, const std::string& text) = 0;
    virtual void ShowOk(const std::string& title, const std::string& text) = 0;
};

}  // namespace kelvo
