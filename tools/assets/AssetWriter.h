// Generates every art and sound file of the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::assets {

struct AssetFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// All files, in memory, always byte-identical from run to run.
std::vector<AssetFile> GenerateAllAssets();

// Writes all files into `folder`, creating it if needed. Throws std::runtime_error on failure.
void WriteAllAssets(const std::string& folder);

// What the desktop shows for the program: the icon at every size of the
// hicolor theme, named by its place under dist/ (icons/hicolor/48x48/apps/
// kelvo.png), which is its place under share/ once installed. Not part of
// the game's assets.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
std::string IconPath(int size);
std::vector<AssetFile> GenerateDesktopFiles();
void WriteDesktopFiles(const std::string& folder);

}  // namespace kelvo::assets
