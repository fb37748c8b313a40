// Mapping, with a plain read where the system cannot map.
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// Opens a file read-only and hands out its bytes as one block, mapped if possible and otherwise
// read into _copy, with _data pointing at whichever holds them. The descriptor is closed before
// returning, as a mapping outlives it.
std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::shared_ptr<MappedFile> file;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        file.reset(new MappedFile);
        file->_size = static_cast<std::size_t>(st.st_size);
        void* at = ::mmap(nullptr, file->_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at != MAP_FAILED) {
            file->_data = static_cast<const unsigned char*>(at);
            file->_mapped = true;
        } else {
            file->_copy.resize(file->_size);
            std::size_t got = 0;
            // One read may return fewer bytes than asked for, hence the loop.
            while (got < file->_size) {
                const ssize_t n = ::read(fd, file->_copy.data() + got, file->_size - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
            }
            file->_data = file->_copy.data();
            if (got < file->_size) file.reset();
        }
    }
    ::close(fd);
    return file;
}

MappedFile::~MappedFile() {
    // Only a mapping is unmapped here; a copy is freed by its vector.
    if (_mapped) ::munmap(const_cast<unsigned char*>(_data), _size);
}

}  // namespace engine
