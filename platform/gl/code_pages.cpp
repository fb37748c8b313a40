// Reads /proc/self/smaps: a mapping is dropped only when it is file-backed, executable and clean, so no
// relocated or patched page is ever lost.
#include "platform/gl/code_pages.h"

#include <cstdlib>
#include <string_view>

#ifdef __linux__
#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <string>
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

}  // namespace

std::size_t ReleaseCodePages() {
    if (const char* keep = std::getenv("LOOPLINE_KEEP_CODE_PAGES"); keep && std::string_view(keep) == "1")
        return 0;
    std::ifstream smaps("/proc/self/smaps");
    std::size_t released = 0;
    Mapping m;
    std::string line;
    while (std::getline(smaps, line)) {
        unsigned long start = 0, end = 0;
        char perms[5] = {};
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %*s %n", &start, &end, perms, &pathAt) == 3 &&
            pathAt > 0) {
            released += Drop(m);
            m = {start, end, std::string_view(perms) == "r-xp" && line.compare(pathAt, 1, "/") == 0, 0, 0};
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
