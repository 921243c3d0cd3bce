// A scratch data root laid out as the game finds one: a copy of the shipped data/ folder (sub-folders
// too) beside the shipped assets/, which the data's pictures are looked up in.
#pragma once

#include <filesystem>

#include "game/reading/data_root.h"

namespace test_support {

// Makes root/data (a copy) and root/assets (the shipped folder, linked); returns root/data. The
// caller removes root.
inline std::filesystem::path CopyShippedDataRoot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(game::DefaultDataDirectory(), root / "data", fs::copy_options::recursive);
    fs::create_directory_symlink(game::DefaultAssetsDirectory(), root / "assets");
    return root / "data";
}

}  // namespace test_support
