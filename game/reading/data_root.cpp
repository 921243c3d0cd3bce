/*
 * Finds the folder that holds both the data and the assets by trying a few places in order and
 * taking the first that passes WhyNotADataRoot. DataRootCandidates only lists the places;
 * FindDataRoot checks them and gathers each refusal, so the error thrown when none fits tells what
 * was tried and why it failed. The default directories are built on that search, which runs anew
 * at each call. AssetsBesideData does not search: it starts from a data folder already known.
 */
#include "game/reading/data_root.h"

#include <filesystem>
#include <fstream>

#include "engine/platform/drivers.h"
#include "game/reading/data_error.h"

namespace game {

namespace fs = std::filesystem;

namespace {

struct DataRootCandidate {
    fs::path Path;
    std::string What;
    // A text here makes FindDataRoot skip the check of the folder and goes into the error message
    // as the reason.
    std::string Problem;  // set beforehand when the place is known not to do
};

// Why a folder is no data root; empty when it is one.
std::string WhyNotADataRoot(const fs::path& root) {
    // With an error code these checks return false instead of throwing, so a folder that cannot be
    // examined counts as unsuitable and the search goes on to the next place.
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "no such folder";
    if (!fs::is_regular_file(root / "data" / "stage_table.json", ec)) return "no data/stage_table.json";
    if (!fs::is_directory(root / "assets", ec)) return "no assets/ folder";
    return {};
}

std::vector<DataRootCandidate> DataRootCandidates(const std::string& givenRoot,
                                                  const std::string& programDirectory) {
    std::vector<DataRootCandidate> places;
    // A root that was asked for is the only candidate, so a mistaken one ends in an error instead
    // of quietly giving way to another folder.
    if (!givenRoot.empty()) {
        std::error_code ec;
        fs::path given = fs::absolute(givenRoot, ec);
        places.push_back({(ec ? fs::path(givenRoot) : given).lexically_normal(), "the data root asked for", {}});
        return places;
    }
    if (programDirectory.empty()) {
        places.push_back({"(the program's folder)", "beside the program",
                          "the platform cannot tell where the program is"});
        return places;
    }
    const fs::path program(programDirectory);
    places.push_back({program, "beside the program", {}});
    places.push_back({(program / CHAINPAW_INSTALLED_ROOT_FROM_PROGRAM).lexically_normal(), "installed", {}});
    const fs::path pointer = program / CHAINPAW_SOURCE_ROOT_FILE;
    std::ifstream in(pointer);
    std::string line;
    if (!in || !std::getline(in, line)) {
        places.push_back({pointer, "a build tree's pointer to its source tree",
                          "absent, as for every installed program"});
        return places;
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // The carriage return of a file with Windows line ends and trailing spaces are already cut, as
    // they would count as part of the folder's name. If nothing is left, the problem is set here
    // and the empty path is not checked.
    places.push_back({fs::path(line), "the source tree named by " + pointer.string(),
                      line.empty() ? "the file names no folder" : ""});
    return places;
}

}  // namespace

std::string FindDataRoot(const std::string& givenRoot, const std::string& programDirectory) {
    std::string looked;
    // The order of the list decides: the program's own folder wins over the installed place, and
    // that over the source tree.
    for (DataRootCandidate& place : DataRootCandidates(givenRoot, programDirectory)) {
        if (place.Problem.empty()) place.Problem = WhyNotADataRoot(place.Path);
        if (place.Problem.empty()) return place.Path.string();
        // Two refusals read like "/a (beside the program: no assets/ folder); /b (installed: no
        // such folder)".
        looked += (looked.empty() ? "" : "; ") + place.Path.string() + " (" + place.What + ": " + place.Problem + ")";
    }
    throw DataError("no folder holding data/stage_table.json and assets/ was found; looked in: " +
                    looked);
}

std::string FindDataRoot() {
    return FindDataRoot({}, engine::ProgramDirectory());
}

std::string DefaultAssetsDirectory() {
    return FindDataRoot() + "/assets";
}

std::string DefaultDataDirectory() {
    return FindDataRoot() + "/data";
}

std::string AssetsBesideData(const std::string& dataDirectory) {
    std::error_code ec;
    fs::path data = fs::path(dataDirectory).lexically_normal();
    // A trailing slash leaves an empty last part, so "/game/data/" first becomes "/game/data".
    // Without this step the parent taken below would be the data folder itself, and assets would
    // be looked for inside it.
    if (!data.has_filename()) data = data.parent_path();
    const fs::path assets = data.parent_path() / "assets";
    if (!fs::is_directory(assets, ec))
        throw DataError(dataDirectory + ": no assets/ folder beside this data folder (looked for " + assets.string() +
                        "); the pictures the data names are found there");
    return assets.string();
}

}  // namespace game
