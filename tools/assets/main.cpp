// kelvo_assets OUTPUT_FOLDER [DESKTOP_FOLDER]: draws and synthesises all of the game's art
// and sound files, and with a second folder also the desktop icon.
#include <exception>
#include <iostream>

#include "AssetWriter.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "kelvo_assets") << " OUTPUT_FOLDER [DESKTOP_FOLDER]\n";
        return 2;
    }
    try {
        kelvo::assets::WriteAllAssets(argv[1]);
        if (argc == 3) kelvo::assets::WriteDesktopFiles(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "kelvo_assets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
