// The browser's faces: the very files the desktop's fontconfig finds on
// Debian for the game's three face names, shipped beside the page under the
// same paths.
#include "platform/Failure.h"
#include "platform/FontFaces.h"

namespace kelvo::text {

namespace {

struct Face {
    const char* name;
    const char* regular;
    const char* bold;
};

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/";

const Face kFaces[] = {
    {"Verdana", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Arial", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"Courier New", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
};

}  // namespace

FaceFile FindFace(const std::string& face, bool bold) {
    for (const Face& f : kFaces) {
        if (face != f.name) continue;
        const std::string folder = face == "Verdana" ? kDejaVu : kLiberation;
        return FaceFile{folder + (bold ? f.bold : f.regular), bold};
    }
    throw GameFailure("no font shipped with the page for the face " + face);
}

}  // namespace kelvo::text
