// Dropping code pages leaves every library working, keeps written ones, and the switch for comparing keeps
// them all.
#include "platform/gl/code_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

TEST(CodePages, ReleasedCodeRunsAgainAndTheSwitchKeepsIt) {
    setenv("LOOPLINE_KEEP_CODE_PAGES", "1", 1);
    EXPECT_EQ(engine::gl::ReleaseCodePages(), 0u);
    unsetenv("LOOPLINE_KEEP_CODE_PAGES");

    EXPECT_GT(engine::gl::ReleaseCodePages(), 0u);  // this binary and its libraries have run
    // Code of the C and C++ libraries and of this binary, faulted back in.
    std::vector<std::string> words{"pear", "fig", "apple"};
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words.front(), "apple");
    EXPECT_TRUE(std::regex_match("page42", std::regex("[a-z]+[0-9]+")));
}

namespace {

[[gnu::noinline]] int Untouched(int x) {
    return x * 7 + 3;
}

// The pagemap entry of the page holding `at`: bit 63 present, bit 61 a page of the file (not a copy).
std::uint64_t PageEntry(const void* at) {
    const long page = sysconf(_SC_PAGESIZE);
    std::uint64_t entry = 0;
    const int fd = open("/proc/self/pagemap", O_RDONLY);
    if (fd < 0) return 0;
    const auto index = reinterpret_cast<std::uintptr_t>(at) / static_cast<std::uintptr_t>(page);
    if (pread(fd, &entry, sizeof entry, static_cast<off_t>(index * sizeof entry)) != sizeof entry) entry = 0;
    close(fd);
    return entry;
}

}  // namespace

// A code page written in place (as a relocation or a patch does) holds the only copy of what was
// written: the release must keep it.
TEST(CodePages, AWrittenCodePageIsKept) {
    const long page = sysconf(_SC_PAGESIZE);
    auto* code = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(&Untouched) &
                                                  ~static_cast<std::uintptr_t>(page - 1));
    if (mprotect(code, static_cast<size_t>(page), PROT_READ | PROT_WRITE | PROT_EXEC) != 0)
        GTEST_SKIP() << "code cannot be made writable here";
    volatile unsigned char* byte = code;
    *byte = *byte;  // the same value, but the page is now a private copy
    ASSERT_EQ(mprotect(code, static_cast<size_t>(page), PROT_READ | PROT_EXEC), 0);
    const std::uint64_t before = PageEntry(code);
    if (!(before >> 63 & 1)) GTEST_SKIP() << "no page flags readable here";
    ASSERT_FALSE(before >> 61 & 1) << "the written page should be a copy";

    EXPECT_GT(engine::gl::ReleaseCodePages(), 0u);
    const std::uint64_t after = PageEntry(code);
    EXPECT_TRUE(after >> 63 & 1) << "the written page was dropped";
    EXPECT_FALSE(after >> 61 & 1);
    EXPECT_EQ(Untouched(5), 38);
}
