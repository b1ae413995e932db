/*
 * Reads, writes and deletes files through std::filesystem and POSIX calls, and turns failures the
 * caller must know of into an IoError with the path and the system's reason. Both text writers
 * share one write loop. The atomic one fills a uniquely named file beside its target and renames
 * it into place; IsTemporaryName recognises the same name pattern, which is how
 * DeleteTemporaryFiles finds leftovers.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <utf8cpp/utf8.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine::Files {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view path, const std::error_code& ec) {
    throw IoError(std::string(what) + " \"" + std::string(path) + "\": " + ec.message());
}

// Call it right after the failed call, before anything else can change errno.
[[noreturn]] void FailErrno(std::string_view what, std::string_view path) {
    Fail(what, path, std::error_code(errno, std::generic_category()));
}

// One write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the other 6
// from offset 4. The descriptor stays the caller's to close, also when this throws.
void WriteFd(int fd, std::string_view text, std::string_view path) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal came before any byte was written, so the same piece is offered again.
            if (errno == EINTR) continue;
            FailErrno("cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

fs::path PathOf(std::string_view utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

bool FileExists(std::string_view path) {
    std::error_code ec;
    // A path that cannot be examined reads as false; the error is not thrown.
    return fs::is_regular_file(PathOf(path), ec);
}

const char* NonFileKind(std::string_view path) {
    std::error_code ec;
    const fs::path p = PathOf(path);
    // Looks at the link itself first: following it at once would make a broken link look like
    // nothing at all.
    const fs::file_status link = fs::symlink_status(p, ec);
    // Tested before ec, because a missing path can set ec too and is no failure here.
    if (link.type() == fs::file_type::not_found) return nullptr;
    if (ec) return "a path that cannot be examined";
    const fs::file_status target = fs::status(p, ec);
    switch (target.type()) {
        case fs::file_type::regular:
            return nullptr;
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::not_found:
            return "a link to nothing";
        default:
            return ec ? "a path that cannot be examined" : "a special file";
    }
}

bool DirectoryExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(PathOf(path), ec);
}

void CreateDirectories(std::string_view path) {
    std::error_code ec;
    fs::create_directories(PathOf(path), ec);
    if (ec) Fail("cannot create the folder", path, ec);
}

std::string ReadAllText(std::string_view path) {
    std::ifstream in(PathOf(path), std::ios::binary);
    if (!in) FailErrno("cannot open", path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) FailErrno("cannot read", path);
    // The mark is three bytes long and goes first, so the text starts with its real first
    // character.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (!utf8::is_valid(text.begin(), text.end())) text = ToValidUtf8(text);
    return text;
}

void WriteAllText(std::string_view path, std::string_view text) {
    const std::string p(path);
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailErrno("cannot open", path);
    try {
        WriteFd(fd, text, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) FailErrno("cannot close", path);
}

namespace {
constexpr std::string_view kTemporary = ".tmp";  // then "<process id>-<serial>"
}  // namespace

bool IsTemporaryName(std::string_view name) {
    // For "save.json.tmp812-3" the mark is at 9 and the tail is "812-3": digits, one dash, digits,
    // so it matches. "save.tmp" has no dash in its tail and does not. A second dash fails the
    // digit test below, and a name that starts with its last mark is refused.
    const std::size_t at = name.rfind(kTemporary);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + kTemporary.size());
    const std::size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (i != dash && (tail[i] < '0' || tail[i] > '9')) return false;
    return true;
}

void WriteAllTextAtomic(std::string_view path, std::string_view text) {
    static std::atomic<unsigned> serial{0};
    const std::string p(path);
    // The process id keeps programs apart and the serial keeps writes within one program apart,
    // also across threads. The file lies beside the target because a rename cannot cross file
    // systems.
    const std::string tmp =
        p + std::string(kTemporary) + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) FailErrno("cannot create", tmp);
    try {
        WriteFd(fd, text, tmp);
        // The content must be on the disk before the rename, or a power cut could leave the new
        // name on an incomplete file.
        if (::fsync(fd) != 0) FailErrno("cannot flush", tmp);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        FailErrno("cannot close", tmp);
    }
    if (::rename(tmp.c_str(), p.c_str()) != 0) {
        // Kept because unlink may overwrite errno.
        const int err = errno;
        ::unlink(tmp.c_str());
        Fail("cannot replace", path, std::error_code(err, std::generic_category()));
    }
    // The rename itself must reach the disk, or a power cut could bring the old name back.
    const std::string dir = Utf8Of(PathOf(path).parent_path());
    // A bare file name has an empty parent, which means the current folder. Failing to open the
    // folder is not reported, as the new content already stands under its name.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

std::vector<std::string> DeleteTemporaryFiles(std::string_view folder) {
    std::vector<std::string> removed;
    std::error_code ec;
    // A folder that cannot be listed ends the loop quietly, with whatever was removed so far.
    for (fs::directory_iterator it(PathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind) || !IsTemporaryName(Utf8Of(it->path().filename()))) continue;
        // A file that cannot be deleted is left out of the result and the walk goes on.
        if (fs::remove(it->path(), kind)) removed.push_back(Utf8Of(it->path()));
    }
    return removed;
}

std::string UnusedPath(std::string_view base) {
    auto taken = [](const std::string& p) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(PathOf(p), ec));
    };
    std::string path(base);
    // With "save" and "save-2" taken the result is "save-3". The name is only looked up, not
    // reserved.
    for (int n = 2; taken(path); ++n) path = std::string(base) + "-" + std::to_string(n);
    return path;
}

bool DeleteFile(std::string_view path) {
    std::error_code ec;
    const bool removed = fs::remove(PathOf(path), ec);
    if (ec) Fail("cannot delete", path, ec);
    return removed;
}

void DeleteDirectoryTree(std::string_view path) {
    // "link/" would name the folder behind the link, so the trailing separators go first.
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::error_code ec;
    const fs::path p = PathOf(path);
    // Examines the link itself, so a link whose folder is gone still counts as present and is
    // deleted.
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec || !fs::exists(st)) return;
    // remove_all deletes links themselves and never descends through them.
    fs::remove_all(p, ec);
    if (ec) Fail("cannot delete the folder", path, ec);
}

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    // Only a first guess: one bad byte becomes the three bytes of U+FFFD, so the result can be
    // longer than the input.
    out.reserve(text.size());
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

}  // namespace engine::Files
