/*
 * Produces the game's asset files and the desktop icons as lists of relative names with their
 * bytes, then writes a list under a chosen folder. Both public writers pass a finished list to the
 * same file-writing helper, so painting and encoding are complete before the disk is touched. An
 * exception during generation therefore leaves the folder as it was, while a failed write leaves
 * the files already written in place.
 */
#include "AssetWriter.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Art.h"

namespace kelvo::assets {

std::vector<std::uint8_t> MakeHighScoreTable() {
    struct Entry {
        int score;
        const char* name;
    };
    // The rows are written in this order, highest score first.
    static constexpr Entry kTable[] = {{50000, "ACE"},   {40000, "MAVERICK"}, {30000, "NOVA"},  {25000, "LONE WOLF"},
                                       {20000, "COMET"}, {15000, "BLAZE"},    {10000, "ORBIT"}, {5000, "PILOT"},
                                       {2500, "CADET"},  {1000, "ROOKIE"}};
    std::string text;
    // The first row becomes 50000,"ACE" followed by CR LF. Names are quoted but not escaped, so a
    // name must not contain a double quote.
    for (const Entry& e : kTable) text += std::to_string(e.score) + ",\"" + e.name + "\"\r\n";
    return {text.begin(), text.end()};
}

std::vector<AssetFile> GenerateAllAssets() {
    return {
        {"myship.bmp", EncodeBmp(MakeShipSheet())},
        {"Pointer.bmp", EncodeBmp(MakePointerSheet())},
        {"border.bmp", EncodeBmp(MakeBorder())},
        {"StatusBars.bmp", EncodeBmp(MakeStatusBars())},
        {"PowerUp.bmp", EncodeBmp(MakePowerUps())},
        {"SmallExplosion.bmp", EncodeBmp(MakeSmallExplosion())},
        {"Ebullet.bmp", EncodeBmp(MakeEnemyBullets())},
        {"BigExplosion.bmp", EncodeBmp(MakeBigExplosion())},
        {"Enemies.bmp", EncodeBmp(MakeEnemySheet())},
        {"bullet.bmp", EncodeBmp(MakePlayerBullets())},
        {"Shield.bmp", EncodeBmp(MakeShield())},
        {"HighScores.bmp", EncodeBmp(MakeButton("HIGH SCORES", 2))},
        {"BackButton.bmp", EncodeBmp(MakeButton("BACK", 3))},
        {"shot.wav", MakeShotWav()},
        {"EShot.wav", MakeEnemyShotWav()},
        {"SmallExplosion.wav", MakeSmallExplosionWav()},
        {"BigExplosion.wav", MakeBigExplosionWav()},
        {"hscores.dat", MakeHighScoreTable()},
    };
}

std::string IconPath(int size) {
    const std::string n = std::to_string(size);
    return "icons/hicolor/" + n + "x" + n + "/apps/kelvo.png";
}

std::vector<AssetFile> GenerateDesktopFiles() {
    std::vector<AssetFile> files;
    for (const int size : kIconSizes) files.push_back({IconPath(size), EncodePng(MakeIcon(size))});
    return files;
}

namespace {

void WriteFiles(const std::string& folder, const std::vector<AssetFile>& files) {
    const std::filesystem::path dir(folder);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot create folder " + folder + ": " + ec.message());
    for (const AssetFile& file : files) {
        const std::filesystem::path path = dir / file.name;
        // Icon names contain subfolders, so each file's parent has to exist before the stream
        // opens. A folder that is already there is no error.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " + ec.message());
        // Binary mode keeps every byte as generated; text mode on Windows would expand line feeds
        // and corrupt the images.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        // Closing flushes the buffer, so a late failure such as a full disk shows up in the stream
        // state tested next. A failed open is caught by the same test.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

void WriteAllAssets(const std::string& folder) { WriteFiles(folder, GenerateAllAssets()); }

void WriteDesktopFiles(const std::string& folder) { WriteFiles(folder, GenerateDesktopFiles()); }

}  // namespace kelvo::assets
