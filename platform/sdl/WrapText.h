// Message boxes on X11 do not wrap their text, so a long question would run
// off the screen. Lines are broken at spaces to at most `columns` characters
// (a longer word keeps a line of its own); the spaces at a break are dropped
// and line breaks already in the text are kept.
#pragma once

#include <string>

namespace kelvo::sdl {

inline std::string WrapText(const std::string& text, size_t columns) {
    std::string out;
    out.reserve(text.size() + text.size() / (columns ? columns : 1) + 1);
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        const size_t nl = text.find('\n', lineStart);
        const size_t lineEnd = nl == std::string::npos ? text.size() : nl;
        size_t pos = lineStart;
        while (lineEnd - pos > columns) {
            // The last space that keeps the piece within the width, else the
            // first space after the over-long word.
            size_t cut = text.rfind(' ', pos + columns);
            if (cut == std::string::npos || cut < pos) cut = text.find(' ', pos + columns);
            if (cut == std::string::npos || cut >= lineEnd) break;
            size_t pieceEnd = cut;
            while (pieceEnd > pos && text[pieceEnd - 1] == ' ') --pieceEnd;
            if (pieceEnd == pos) {
                // Only spaces before the cut: skip them.
                pos = cut + 1;
                continue;
            }
            out.append(text, pos, pieceEnd - pos);
            out += '\n';
            pos = cut;
            while (pos < lineEnd && text[pos] == ' ') ++pos;
        }
        out.append(text, pos, lineEnd - pos);
        if (nl == std::string::npos) break;
        out += '\n';
        lineStart = nl + 1;
    }
    return out;
}

}  // namespace kelvo::sdl
