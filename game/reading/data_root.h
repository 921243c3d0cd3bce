// Where the game's authored data (data/) and art (assets/) are found at run time. A data root is a
// folder holding both; the places are tried in this order:
//   1. the folder the player names (the command's --data-root): then only that one
//   2. beside the program (a portable copy: chainpaw, data/, assets/ in one folder)
//   3. the installed share folder, <prefix>/share/chainpaw beside <prefix>/bin
//   4. the source tree named by chainpaw-source-root.txt beside the program, which the build writes
//      next to the programs of the build tree only; an installed program has no such file
#pragma once

#include <string>
#include <vector>

namespace game {

// The first place holding data/stage_table.json and an assets/ folder. Throws DataError naming every
// place looked at, and why each one would not do, when none holds them.
std::string FindDataRoot(const std::string& givenRoot, const std::string& programDirectory);
// For the running program, with no root named.
std::string FindDataRoot();
// The assets/ folder of FindDataRoot(), where sprite paths start.
std::string DefaultAssetsDirectory();
// The data/ folder of FindDataRoot(); throws DataError naming every place looked at when there is
// none.
std::string DefaultDataDirectory();
// The assets/ folder beside a data folder (both are in one data root), where the pictures the data
// names are looked for. Throws DataError naming the data folder when there is none.
std::string AssetsBesideData(const std::string& dataDirectory);

}  // namespace game
