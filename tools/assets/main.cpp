// kelvo_assets OUTPUT_FOLDER: draws and synthesises all of the game's art and sound files.
#include <exception>
#include <iostream>

#include "AssetWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "kelvo_assets") << " OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        kelvo::assets::WriteAllAssets(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "kelvo_assets: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
