// What the libraries under SDL print on their own while a device starts:
// libwayland-client's "error: XDG_RUNTIME_DIR is invalid or not set in the
// environment." where no Wayland display can be reached, ALSA's "ALSA lib ..."
// lines where there is no sound card. Printed, they would come before the
// game's one-line message about the same failure, and say less than it.
// While a LibraryLines lives they are kept instead: a start that fails names
// the last of them (the library's own last word on it) in its message, and
// one that succeeds hands them on to standard error as they came, so nothing
// they say is lost either way.
#pragma once

#include <string>

namespace kelvo::sdl {

class LibraryLines {
public:
    LibraryLines();
    // Gives the libraries their own printing back, and hands on what was
    // kept unless the start failed.
    ~LibraryLines();
    LibraryLines(const LibraryLines&) = delete;
    LibraryLines& operator=(const LibraryLines&) = delete;

    // The start failed: the last line kept, to end the reason in the
    // failure's message ("; Wayland: ...", "; ALSA: ...", or empty when none
    // was); nothing is handed on.
    std::string Failed();
};

}  // namespace kelvo::sdl
