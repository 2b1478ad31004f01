// The browser's faces: the very files the desktop's fontconfig finds on
// Debian for the game's three face names, shipped beside the page under the
// same paths. The page ships only the five the game draws with: it never
// writes in Arial that is not bold (cmake/Web.cmake).
#include <sys/stat.h>

#include <string>

#include "base/Failure.h"
#include "media/FontFaces.h"

namespace kelvo::text {

namespace {

struct Face {
    const char* name;
    const char* regular;
    const char* bold;
};

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
// Liberation 2 is in liberation2/ on Debian 12 and in liberation/ on 13,
// where Debian 12 may keep the older 1.x; the page holds whichever was found.
constexpr const char* kLiberation[] = {"/usr/share/fonts/truetype/liberation2/",
                                       "/usr/share/fonts/truetype/liberation/"};

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

const Face kFaces[] = {
    {"Verdana", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"Arial", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"Courier New", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
};

}  // namespace

FaceFile FindFace(const std::string& face, bool bold) {
    for (const Face& f : kFaces) {
        if (face != f.name) continue;
        const std::string file = bold ? f.bold : f.regular;
        if (face == "Verdana") return FaceFile{kDejaVu + file, bold};
        for (const char* folder : kLiberation) {
            if (Exists(folder + file)) return FaceFile{folder + file, bold};
        }
        // Not there: the font file's reader says so, naming the first place.
        return FaceFile{kLiberation[0] + file, bold};
    }
    throw GameFailure("no font shipped with the page for the face " + face);
}

}  // namespace kelvo::text
