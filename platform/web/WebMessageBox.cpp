#include "platform/web/WebMessageBox.h"

#include <emscripten.h>

namespace kelvo::web {

namespace {

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(void, kelvo_show_ok, (const char* title, const char* text), {
    KelvoPage.showOk(UTF8ToString(title), UTF8ToString(text));
});

// clang-format on

}  // namespace

void WebMessageBox::ShowOk(const std::string& title, const std::string& text) {
    kelvo_show_ok(title.c_str(), text.c_str());
}

}  // namespace kelvo::web
