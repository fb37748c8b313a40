// The mapped file reads a file's bytes whole, and refuses what holds none.
#include "platform/mapped_file.h"

#include "support/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using engine::MappedFile;

TEST(MappedFile, HoldsEveryByteAndIsNullForAMissingEmptyOrFolderPath) {
    testing_support::TempDir dir;
    std::string bytes(70000, '\0');  // more than a page, with zeros and high bytes inside
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 256);
    std::ofstream(dir / "font.ttf", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.ttf", std::ios::binary).flush();

    const auto file = MappedFile::Open((dir / "font.ttf").string());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), file->size()), bytes);

    for (const char* name : {"missing.ttf", "empty.ttf", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MappedFile::Open((dir / name).string()), nullptr);
    }
}
