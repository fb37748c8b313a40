// A file's bytes for reading, mapped rather than copied where the system can: only the pages read ever
// take memory, so a font of which a few hundred glyphs are used costs those glyphs' pages.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MappedFile {
public:
    // Null when the path is not a readable regular file with bytes in it.
    static std::shared_ptr<const MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return _data; }
    std::size_t size() const { return _size; }

private:
    MappedFile() = default;
    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
    bool _mapped = false;
    std::vector<unsigned char> _copy;  // where mapping failed
};

}  // namespace engine
