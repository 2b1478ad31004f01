// The thirteen bitmaps of the game, loaded at start-up under their names.
#include "base/ScreenSize.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

struct SurfaceRow {
    const char* name;
    const char* file;
    int32_t width, height;
};

constexpr SurfaceRow kSurfaces[] = {
    {"MyShip", "\\myship.bmp", 300, 50},          {"Pointer", "\\Pointer.bmp", 243, 46},
    {"Border", "\\border.bmp", kScreenWidth, 20}, {"StatusBars", "\\StatusBars.bmp", 500, 32},
    {"PowerUps", "\\PowerUp.bmp", 150, 15},       {"SExplosion", "\\SmallExplosion.bmp", 120, 15},
    {"EBullets", "\\Ebullet.bmp", 18, 5},         {"BExplosion", "\\BigExplosion.bmp", 608, 32},
    {"Enemies", "\\Enemies.bmp", 300, 288},       {"Bullets", "\\bullet.bmp", 45, 15},
    {"Shield", "\\Shield.bmp", 75, 75},           {"HighScoreButton", "\\HighScores.bmp", 200, 100},
    {"BackButton", "\\BackButton.bmp", 200, 100},
};

// The file names begin with a backslash, a path separator where the game was
// first written; here it is read as one.
std::string BitmapPath(const std::string& folder, const char* file) {
    std::string name(file);
    if (!name.empty() && name[0] == '\\') name[0] = '/';
    return folder + name;
}

}  // namespace

void frmKelvo::LoadSurfaces() {
    int row = 0;
    for (const SurfaceRow& s : kSurfaces) {
        ++row;
        const std::string path = BitmapPath(platform.programFolder, s.file);
        if (!oEngine->LoadSurface(s.name, path, s.width, s.height, 0)) {
            const std::string& why = oEngine->LastLoadError();
            failure_ = why.empty() ? "cannot load bitmap " + path : why;
            ErrorHandler();
        }
        if (row == 7) g.lngSmallExplosionCount = 0;
        if (row == 8) g.lngBigExplosionCount = 0;
    }
}

}  // namespace kelvo
