#include "engine/io/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

namespace engine {

namespace {
// The holder's process id, as it wrote it, or empty.
std::string HolderOf(int fd) {
    // Number parsing stops at the line end, so "4711\n" gives 4711; an empty file or other text
    // gives an empty result.
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    int pid = 0;
    if (n <= 0 || std::from_chars(text, text + n, pid).ec != std::errc{} || pid <= 0) return {};
    return std::to_string(pid);
}
}  // namespace

DataFolderLock::DataFolderLock(std::string folder) : folder_(std::move(folder)) {
    const std::string file = folder_ + "/DataFolder.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int err = errno;
        if (err == EACCES || err == EROFS || err == EPERM)
            throw IoError("the data folder \"" + folder_ + "\" cannot be written: " + std::strerror(err));
        throw IoError("cannot lock the data folder \"" + folder_ + "\": " + std::strerror(err));
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const std::string holder = err == EWOULDBLOCK ? HolderOf(fd_) : std::string();
        ::close(fd_);
        if (err == EWOULDBLOCK)
            throw IoError("the data folder \"" + folder_ + "\" is in use by another program" +
                          (holder.empty() ? "" : " (process " + holder + ")"));
        throw IoError("cannot lock the data folder \"" + folder_ + "\": " + std::strerror(err));
    }
    // For whoever finds the folder taken; the lock itself is what counts. Written over the last holder's
    // note and then cut to its length: emptying a file that holds data first makes the file system
    // flush it (ext4 does, for files replaced by truncation), a wait of milliseconds at every start.
    // A reader in between reads the new number up to its line end.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const auto size = static_cast<ssize_t>(pid.size());
    if (::pwrite(fd_, pid.data(), pid.size(), 0) != size || ::ftruncate(fd_, size) != 0) {
        // Only the note is lost.
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
