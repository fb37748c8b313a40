// Dropping code pages leaves every library working, and the switch for comparing keeps them.
#include "platform/gl/code_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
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
