#include "platform/sdl/SdlMessageBox.h"

#include <cstdio>

#include "base/Failure.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/WrapText.h"
#include "platform/sdl/X11Watch.h"

namespace kelvo::sdl {

namespace {

constexpr size_t kBoxColumns = 60;

}  // namespace

Answer SdlMessageBox::AskYesNoCancel(const std::string& title, const std::string& text) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Yes"},
        {0, 1, "No"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    int id = -1;
    if (!Show(title, text, buttons, 3, &id)) {
        const std::string why = SDL_GetError();
        // A question the lost display took with it is that one failure.
        if (const char* lost = x11::Probe()) throw GameFailure(std::string("the display was lost: ") + lost);
        throw GameFailure("cannot show the question \"" + title + "\": " + why);
    }
    if (id == 0) return Answer::Yes;
    if (id == 1) return Answer::No;
    return Answer::Cancel;  // also a box closed without a button
}

void SdlMessageBox::ShowOk(const std::string& title, const std::string& text) {
    // The single button takes both Return and Escape, so either key dismisses the box.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"},
    };
    int id = -1;
    // Where no box can be shown the message still reaches the player.
    if (!Show(title, text, buttons, 1, &id) && echoUnseen_) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

bool SdlMessageBox::Show(const std::string& title, const std::string& text, const SDL_MessageBoxButtonData* buttons,
                         int count, int* id) {
    // The wrapped text needs a name of its own: data holds only a pointer into it, which must last
    // until the box closes.
    const std::string wrapped = WrapText(text, kBoxColumns);
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  window_ ? window_->Window() : nullptr,
                                  title.c_str(),
                                  wrapped.c_str(),
                                  count,
                                  buttons,
                                  nullptr};
    // On failure SDL_GetError still holds the reason, which AskYesNoCancel puts in its exception.
    return SDL_ShowMessageBox(&data, id) == 0;
}

// SDL shows message boxes with or without its video subsystem running.
std::unique_ptr<MessageBox> MakeMessageBox() { return std::make_unique<SdlMessageBox>(nullptr, false); }

}  // namespace kelvo::sdl
