// Face names to font files. Each back end answers in its own way: the
// desktop asks fontconfig for the installed face, the browser names the
// files it ships beside the page. Both give the same Debian fonts for the
// game's three faces.
#pragma once

#include <string>

namespace kelvo::text {

struct FaceFile {
    std::string file;
    bool realBold = false;  // the file is a bold face; else bold is synthetic
};

// Throws GameFailure naming the face when no file can be found for it.
FaceFile FindFace(const std::string& face, bool bold);

}  // namespace kelvo::text
