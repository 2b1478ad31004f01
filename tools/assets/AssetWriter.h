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

// What the desktop shows for the program (the icon beside its desktop entry
// in dist/); not part of the game's assets.
std::vector<AssetFile> GenerateDesktopFiles();
void WriteDesktopFiles(const std::string& folder);

}  // namespace kelvo::assets
