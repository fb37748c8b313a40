// A mapping is dropped only when it is file-backed, executable and clean, so no relocated or patched page
// is ever lost. /proc/self/pagemap tells which of its pages are resident and which were written (a written
// page of a private file mapping is an anonymous copy); /proc/self/smaps tells the same where pagemap
// cannot be read, at the cost of walking the pages of every mapping, code or not.
#include "platform/gl/code_pages.h"

#include <cstdlib>
#include <string_view>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#endif

namespace engine::gl {

#ifdef __linux__
namespace {

struct Mapping {
    unsigned long start = 0, end = 0;
    bool code = false;  // r-xp and backed by a file
    long residentKb = 0, dirtyKb = 0;
};

std::size_t Drop(const Mapping& m) {
    if (!m.code || m.dirtyKb != 0 || m.residentKb == 0 || m.end <= m.start) return 0;
    if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) != 0) return 0;
    return static_cast<std::size_t>(m.residentKb) * 1024;
}

// A code mapping of /proc/self/maps or smaps: its bounds, or nothing for any other line.
std::optional<Mapping> MappingAt(const std::string& line) {
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    int pathAt = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) != 3 ||
        pathAt <= 0)
        return std::nullopt;
    return Mapping{start, end, std::string_view(perms) == "r-xp" && line.compare(pathAt, 1, "/") == 0, 0, 0};
}

class Pagemap {
public:
    Pagemap() : _fd(::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {}
    ~Pagemap() {
        if (_fd >= 0) close(_fd);
    }
    Pagemap(const Pagemap&) = delete;
    Pagemap& operator=(const Pagemap&) = delete;
    bool readable() const { return _fd >= 0; }

    // Fills in the mapping's resident and written kB; false when the pages cannot be read.
    bool Count(Mapping& m) {
        static const unsigned long page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
        _entries.resize((m.end - m.start) / page);
        const auto bytes = static_cast<ssize_t>(_entries.size() * sizeof(std::uint64_t));
        if (pread(_fd, _entries.data(), static_cast<size_t>(bytes),
                  static_cast<off_t>(m.start / page * sizeof(std::uint64_t))) != bytes)
            return false;
        long resident = 0, written = 0;
        for (const std::uint64_t e : _entries) {
            const bool present = (e >> 63) & 1, swapped = (e >> 62) & 1, file = (e >> 61) & 1;
            resident += present;
            written += swapped || (present && !file);  // only anonymous pages go to swap
        }
        m.residentKb = resident * static_cast<long>(page / 1024);
        m.dirtyKb = written * static_cast<long>(page / 1024);
        return true;
    }

private:
    int _fd;
    std::vector<std::uint64_t> _entries;
};

std::optional<std::size_t> ReleaseByPagemap() {
    Pagemap pagemap;
    std::ifstream maps("/proc/self/maps");
    if (!pagemap.readable() || !maps) return std::nullopt;
    std::vector<Mapping> code;
    std::string line;
    while (std::getline(maps, line))
        if (std::optional<Mapping> m = MappingAt(line); m && m->code) code.push_back(*m);
    std::size_t released = 0;
    for (Mapping& m : code) {
        if (!pagemap.Count(m)) return released ? std::optional(released) : std::nullopt;
        released += Drop(m);
    }
    return released;
}

}  // namespace

std::size_t ReleaseCodePages() {
    if (const char* keep = std::getenv("LOOPLINE_KEEP_CODE_PAGES"); keep && std::string_view(keep) == "1")
        return 0;
    if (std::optional<std::size_t> released = ReleaseByPagemap()) return *released;
    std::ifstream smaps("/proc/self/smaps");
    std::size_t released = 0;
    Mapping m;
    std::string line;
    while (std::getline(smaps, line)) {
        if (std::optional<Mapping> next = MappingAt(line)) {
            released += Drop(m);
            m = *next;
            continue;
        }
        long kb = 0;
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) m.residentKb = kb;
        if (std::sscanf(line.c_str(), "Private_Dirty: %ld kB", &kb) == 1) m.dirtyKb = kb;
        if (std::sscanf(line.c_str(), "Shared_Dirty: %ld kB", &kb) == 1 && kb > 0) m.dirtyKb += kb;
    }
    return released + Drop(m);
}
#else
std::size_t ReleaseCodePages() {
    return 0;
}
#endif

}  // namespace engine::gl
