// Atomic replacement of regular files only.
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const fs::path& target, const std::string& why) {
    throw OutputError("cannot write " + target.string() + ": " + why);
}

// The file a chain of links ends at; a dangling link names the file to create.
fs::path FollowLinks(const fs::path& target) {
    fs::path at = target;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) Refuse(target, "cannot read the link: " + ec.message());
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    Refuse(target, "too many levels of symbolic links");
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void WriteFileAtomically(const fs::path& requested, std::string_view content) {
    if (requested.empty()) throw OutputError("cannot write an output file with an empty name");
    const fs::path target = FollowLinks(requested);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) Refuse(requested, "it is a folder");
    if (fs::exists(status) && !fs::is_regular_file(status))
        Refuse(requested, "it is not a regular file (a device, a pipe or a socket), so it is left alone");
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    if (!fs::is_directory(fs::status(folder, ec)))
        Refuse(requested, "the folder " + folder.string() + " does not exist");

    // A name the rename can replace in one step, hidden and unique so that two writers never share it.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        Refuse(requested,
               std::string("cannot create a file in ") + folder.string() + ": " + std::strerror(errno));
    // Keep the mode of the file being replaced; a new one gets what the user's umask allows.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    errno = 0;
    if (!WriteAll(fd, content) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        Refuse(requested, std::strerror(error));
    }
    // The new name reaches the disk with the folder; best effort, the content is already safe.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace engine
