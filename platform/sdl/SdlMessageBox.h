// Message boxes: the question at the start and the messages of failures,
// shown over the game's window when there is one.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/MessageBox.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class SdlMessageBox : public MessageBox {
public:
    // window: null for boxes of their own. echoUnseen: an OK message that
    // cannot be shown goes to standard error instead.
    SdlMessageBox(const SdlWindow* window, bool echoUnseen) : window_(window), echoUnseen_(echoUnseen) {}

    Answer AskYesNoCancel(const std::string& title, const std::string& text) override;
    void ShowOk(const std::string& title, const std::string& text) override;

private:
    bool Show(const std::string& title, const std::string& text, const SDL_MessageBoxButtonData* buttons, int count,
              int* id);

    const SdlWindow* window_;
    bool echoUnseen_;
};

}  // namespace kelvo::sdl
