// The desktop's faces: fontconfig matches the family name to an installed
// scalable font, preferring a real bold file to a synthetic bold.
#include <fontconfig/fontconfig.h>

#include "base/Failure.h"
#include "media/FontFaces.h"

namespace kelvo::text {

namespace {

// Fontconfig keeps caches that only FcFini gives back, at the end.
class Fontconfig {
public:
    // Built on the first call and destroyed at program exit, which is when FcFini runs.
    static Fontconfig& Get() {
        static Fontconfig instance;
        return instance;
    }
    ~Fontconfig() {
        if (started_) FcFini();
    }
    bool Start() {
        // A failed FcInit leaves started_ false, so the next call tries again.
        if (!started_) started_ = FcInit() != 0;
        return started_;
    }

private:
    Fontconfig() = default;
    bool started_ = false;
};

}  // namespace

// Builds a pattern from the family, weight and upright slant, and takes fontconfig's closest
// match. That can be another family, so a face that isn't installed need not throw.
FaceFile FindFace(const std::string& face, bool bold) {
    if (!Fontconfig::Get().Start()) throw GameFailure("cannot start fontconfig to find the font " + face);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) throw GameFailure("cannot find the font " + face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions done first: the configuration's rules, then defaults
    // for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FaceFile r;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to match, so it is copied before match is destroyed.
            r.file = reinterpret_cast<const char*>(file);
        }
        int weight = FC_WEIGHT_REGULAR;
        // Judged by the font found, not the one asked for: a bold request answered by a regular
        // file leaves this false.
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
            r.realBold = weight >= FC_WEIGHT_DEMIBOLD;
        FcPatternDestroy(match);
    }
    // Reached with an empty name both when nothing matched and when the match names no file.
    if (r.file.empty()) throw GameFailure("no installed font for the face " + face);
    return r;
}

}  // namespace kelvo::text
