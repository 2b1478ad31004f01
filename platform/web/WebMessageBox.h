// The message boxes as elements of the page.
#pragma once

#include <string>

#include "base/Failure.h"
#include "platform/MessageBox.h"

namespace kelvo::web {

class WebMessageBox : public MessageBox {
public:
    // The page asks the question before the game starts (it cannot wait for
    // an answer in the middle of a frame).
    Answer AskYesNoCancel(const std::string& title, const std::string&) override {
        throw GameFailure("the question \"" + title + "\" is asked by the page before the game starts");
    }
    void ShowOk(const std::string& title, const std::string& text) override;
};

}  // namespace kelvo::web
