// User data folder and data folder look-up.
#include "platform/paths.h"

#include "platform/prefs.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

// Works out where saved data goes and where the game's assets are. The saved-data folder comes
// from the environment and is created on demand, with StorageError thrown if that fails, while the
// asset search reports a miss as an empty optional and leaves the caller to decide.
fs::path Paths::UserDataFolder() {
    fs::path base;
    // Only an absolute XDG_DATA_HOME counts; a relative one would land wherever the game was started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        throw StorageError("cannot find a folder for saved data: neither XDG_DATA_HOME nor HOME is set");
    }
    fs::path folder = base / "loopline";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw StorageError("cannot create the saved-data folder " + folder.string() + ": " +
                           (ec ? ec.message() : std::string("not a folder")));
    return folder;
}

fs::path Paths::ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, the current folder stands in for the executable's.
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

std::optional<fs::path> Paths::FindDataFolder(const fs::path& overrideFolder,
                                              const fs::path& executableFolder) {
    std::error_code ec;
    // An override is final: if it isn't a folder the search ends, rather than quietly using other
    // assets.
    if (!overrideFolder.empty()) {
        if (fs::is_directory(overrideFolder, ec)) return fs::absolute(overrideFolder, ec);
        return std::nullopt;
    }
    fs::path exeDir = executableFolder.empty() ? ExecutableFolder() : executableFolder;
    // Order matters: assets beside the executable win over those in the sibling share folder.
    for (const fs::path& candidate : {exeDir / "assets", exeDir / ".." / "share" / "loopline" / "assets"})
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    return std::nullopt;
}

}  // namespace engine
