// DOS streams: byte and text mode over host files.
//
// Text mode writes "\n" as "\r\n" and reads "\r\n" back as "\n"; a lone "\r" passes unchanged
// and Ctrl-Z ends reading. ftell and fseek work on byte offsets of the file in both modes, so
// a position taken with ftell can always be sought back to.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "internal.h"
#include "win/dos.h"

namespace dos {

struct FILE {
    std::FILE* host = nullptr;
    std::string path;  // canonical DOS path, for faults
    bool text = true;
    bool readable = false;
    bool writable = false;
    bool append = false;
    long long roomEnd = -1;  // the end a file on a drive of fixed free space can reach; -1: not measured
    long long end = 0;       // the file's end as far as this stream knows it
    bool ctrlZ = false;      // text mode met Ctrl-Z
    bool error = false;      // an injected or host failure
    // An unbuffered byte stream keeps a seek until its next operation: a read then reads at
    // that place in one call, anything else makes the seek first.
    bool direct = false;
    long seekTo = -1;        // the kept seek, or -1
    bool directEnd = false;  // a read at a kept seek met the end of the file
    // A read-only byte stream read at many kept seeks reads from a view of its file
    // (file_views.cpp).
    int readsAtSeeks = 0;
    platform::core::FileView view;
};

}  // namespace dos

namespace {

using platform::core::takeFault;
using Op = platform::faults::Operation;

// takeFault also advances the step count crashAt relies on, so this is asked once per public call;
// asking per character would move the crash points.
bool readFault(dos::FILE* f) {
    if (takeFault(Op::read, f->path)) {
        f->error = true;
        return true;
    }
    return false;
}

// A stream not opened for writing fails before takeFault is asked, so it uses up neither a fault
// nor a step.
bool writeFault(dos::FILE* f) {
    if (!f->writable || takeFault(Op::write, f->path)) {
        f->error = true;
        return true;
    }
    return false;
}

// Makes a kept seek on the host stream, before an operation that starts at its position.
bool settle(dos::FILE* f) {
    if (f->seekTo < 0) return true;
    const long at = f->seekTo;
    f->seekTo = -1;
    return std::fseek(f->host, at, SEEK_SET) == 0;
}

// A stream read this often at kept seeks is read at many places: mapping its file pays.
constexpr int readsBeforeView = 16;

// Reads at the kept seek and moves it on (a seek and a read in one call, or a copy from the
// view).
size_t readAtSeek(dos::FILE* f, char* out, size_t total) {
    if (!f->view.bytes && !f->writable && ++f->readsAtSeeks == readsBeforeView)
        f->view = platform::core::mapFileView(::fileno(f->host));
    size_t got = 0;
    if (platform::core::copyFromView(f->view, size_t(f->seekTo), out, total)) got = total;
    while (got < total) {
        const ssize_t n = ::pread(::fileno(f->host), out + got, total - got, off_t(f->seekTo) + off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) f->error = true;
        if (n <= 0) break;
        got += size_t(n);
    }
    f->seekTo += long(got);
    if (got < total && !f->error) f->directEnd = true;
    return got;
}

// One character in the stream's mode, EOF at the end.
int getOne(dos::FILE* f) {
    if (f->ctrlZ || !settle(f)) return EOF;
    int c = std::fgetc(f->host);
    if (c == EOF || !f->text) return c;
    if (c == 0x1A) {
        f->ctrlZ = true;
        std::ungetc(c, f->host);
        return EOF;
    }
    if (c == '\r') {
        int next = std::fgetc(f->host);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, f->host);
    }
    return c;
}

// On a drive whose free space a test fixed, a write that would make the drive's files take more
// than that fails whole, as on a full disk. The room is measured at a stream's first write
// (the expansion writes byte by byte) and then counted down by what the stream adds.
bool measureRoom(dos::FILE* f) {
    auto free = platform::core::fixedFreeBytes(f->path[0] - 'A');
    if (!free) {
        f->roomEnd = LLONG_MAX;
        return true;
    }
    struct stat st {};
    if (std::fflush(f->host) != 0 || ::fstat(::fileno(f->host), &st) != 0) return false;
    f->end = st.st_size;
    f->roomEnd = st.st_size + static_cast<long long>(*free);
    return true;
}

bool roomFor(dos::FILE* f, long long bytes) {
    if (f->roomEnd < 0 && !measureRoom(f)) return false;
    if (f->roomEnd == LLONG_MAX) return true;
    long long reached = (f->append ? f->end : std::ftell(f->host)) + bytes;
    if (reached > f->roomEnd) return false;
    f->end = std::max(f->end, reached);
    return true;
}

bool putBytes(dos::FILE* f, const char* data, size_t size) {
    // The room is counted from where the write lands: a kept seek is made first.
    if (!settle(f)) return false;
    long long bytes = static_cast<long long>(size);
    if (f->text) bytes += std::count(data, data + size, '\n');
    if (!roomFor(f, bytes)) return false;
    if (!f->text) return std::fwrite(data, 1, size, f->host) == size;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') continue;
        if (std::fwrite(data + start, 1, i - start, f->host) != i - start) return false;
        if (std::fwrite("\r\n", 1, 2, f->host) != 2) return false;
        start = i + 1;
    }
    return std::fwrite(data + start, 1, size - start, f->host) == size - start;
}

// Opens the entry in its directory as one step with the check: never through a link (one
// swapped in since the path was walked makes the open fail), a new file only as new.
std::FILE* openHost(const platform::core::HostNode& target, char kind, bool plus) {
    bool writes = kind != 'r' || plus;
    int flags = (plus ? O_RDWR : writes ? O_WRONLY : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC;
    // With O_APPEND, writes land at the end of the file wherever fseek has moved the position.
    if (kind == 'a') flags |= O_APPEND;
    if (!target.exists) {
        if (kind == 'r') return nullptr;
        // O_EXCL makes the open fail if the name has appeared since locate found it missing.
        flags |= O_CREAT | O_EXCL;
    }
    int fd = ::openat(target.parent.get(), target.name.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    // A read-only file stays as it is, as on DOS; "w" empties a file only once it is known writable.
    bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  !(writes && target.exists && platform::core::readOnlyMode(st.st_mode));
    if (usable && kind == 'w' && target.exists) usable = ::ftruncate(fd, 0) == 0;
    // fdopen does not truncate, so "w" here only has to agree with the access flags of the
    // descriptor.
    std::string hostMode(1, kind == 'r' ? 'r' : kind == 'a' ? 'a' : 'w');
    if (plus) hostMode += '+';
    hostMode += 'b';
    std::FILE* host = usable ? ::fdopen(fd, hostMode.c_str()) : nullptr;
    // After a successful fdopen the stream owns the descriptor; otherwise it must be closed here.
    if (!host) ::close(fd);
    return host;
}

}  // namespace

namespace dos {

FILE* fopen(const char* path, const char* mode) {
    if (!path || !mode) return nullptr;
    char kind = mode[0];
    if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
    bool plus = false, binary = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+') plus = true;
        else if (*m == 'b') binary = true;
        else if (*m == 't') binary = false;
        else return nullptr;
    }
    auto dosPath = platform::core::parsePath(path);
    if (!dosPath || dosPath->parts.empty()) return nullptr;
    auto target = platform::core::locate(*dosPath);
    if (!target || target->isDirectory) return nullptr;
    std::string canonical = platform::core::canonicalText(*dosPath);
    bool writes = kind != 'r' || plus;
    if (!writes && takeFault(Op::openRead, canonical)) return nullptr;
    if (writes && takeFault(Op::openWrite, canonical)) return nullptr;
    if (kind != 'r' && !target->exists && takeFault(Op::create, canonical)) return nullptr;
    std::FILE* host = openHost(*target, kind, plus);
    if (!host) return nullptr;
    auto* f = new FILE;
    f->host = host;
    f->path = canonical;
    f->text = !binary;
    f->readable = kind == 'r' || plus;
    f->writable = writes;
    f->append = kind == 'a';
    return f;
}

int fclose(FILE* f) {
    if (!f) return EOF;
    platform::core::unmapFileView(f->view);
    int r = std::fclose(f->host);
    delete f;
    return r == 0 ? 0 : EOF;
}

size_t fread(void* buffer, size_t size, size_t count, FILE* f) {
    if (!f || !f->readable || size == 0 || count == 0) return 0;
    if (readFault(f)) return 0;
    size_t total = size * count;
    char* out = static_cast<char*>(buffer);
    size_t got = 0;
    if (!f->text) {
        got = f->seekTo >= 0 ? readAtSeek(f, out, total) : std::fread(out, 1, total, f->host);
    } else {
        while (got < total) {
            int c = getOne(f);
            if (c == EOF) break;
            out[got++] = char(c);
        }
    }
    return got / size;
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* f) {
    if (!f || size == 0 || count == 0) return 0;
    if (writeFault(f)) return 0;
    // The result is all or nothing: a failure gives 0 even if some bytes went out, and the added
    // "\r" bytes are never counted.
    if (!putBytes(f, static_cast<const char*>(buffer), size * count)) {
        f->error = true;
        return 0;
    }
    return count;
}

int fseek(FILE* f, long offset, int whence) {
    if (!f) return -1;
    f->ctrlZ = f->directEnd = false;
    if (f->direct && whence == SEEK_SET && offset >= 0) {
        f->seekTo = offset;
        return 0;
    }
    return settle(f) && std::fseek(f->host, offset, whence) == 0 ? 0 : -1;
}

long ftell(FILE* f) { return !f ? -1L : f->seekTo >= 0 ? f->seekTo : std::ftell(f->host); }

int feof(FILE* f) { return f && (f->ctrlZ || f->directEnd || (f->seekTo < 0 && std::feof(f->host))) ? 1 : 0; }

// Injected failures never reach the host stream, so its own indicator alone would miss them.
int ferror(FILE* f) { return f && (f->error || std::ferror(f->host)) ? 1 : 0; }

int fflush(FILE* f) {
    if (!f) return EOF;
    return std::fflush(f->host) == 0 ? 0 : EOF;
}

int commit(FILE* f) {
    // Buffered bytes must reach the kernel before fsync can store them. An injected fault comes
    // after this flush, so it skips only the fsync.
    if (!f || std::fflush(f->host) != 0) return EOF;
    if (takeFault(Op::commit, f->path) || ::fsync(::fileno(f->host)) != 0) {
        f->error = true;
        return EOF;
    }
    return 0;
}

int setvbuf(FILE* f, char* buffer, int mode, size_t size) {
    if (!f || std::setvbuf(f->host, buffer, mode, size) != 0) return -1;
    f->direct = mode == _IONBF && !f->text;
    return 0;
}

int fgetc(FILE* f) {
    if (!f || !f->readable || readFault(f)) return EOF;
    int c = getOne(f);
    return c == EOF ? EOF : (unsigned char)c;
}

int fputc(int c, FILE* f) {
    if (!f || writeFault(f)) return EOF;
    char ch = char(c);
    if (!putBytes(f, &ch, 1)) {
        f->error = true;
        return EOF;
    }
    // Through unsigned char, byte 0xFF returns 255 and cannot be taken for EOF.
    return (unsigned char)ch;
}

char* fgets(char* buffer, int size, FILE* f) {
    if (!f || !buffer || size <= 0 || !f->readable || readFault(f)) return nullptr;
    int n = 0;
    // One place is kept for the terminator: size 4 on "abcdef" gives "abc". A translated "\r\n"
    // takes one place.
    while (n < size - 1) {
        int c = getOne(f);
        if (c == EOF) break;
        buffer[n++] = char(c);
        if (c == '\n') break;
    }
    // At the end of the file the buffer is left untouched; size 1 gives an empty string without
    // reading a character.
    if (n == 0 && size > 1) return nullptr;
    buffer[n] = '\0';
    return buffer;
}

int fputs(const char* text, FILE* f) {
    if (!f || !text || writeFault(f)) return EOF;
    size_t len = std::char_traits<char>::length(text);
    if (!putBytes(f, text, len)) {
        f->error = true;
        return EOF;
    }
    return 0;
}

int fprintf(FILE* f, const char* format, ...) {
    if (!f || !format) return -1;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the second pass needs one of its own.
    va_copy(copy, args);
    int len = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (len < 0) {
        va_end(args);
        return -1;
    }
    // One more than the length for the terminator vsnprintf adds, which is not written to the
    // file.
    std::vector<char> text(size_t(len) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (writeFault(f)) return -1;
    if (!putBytes(f, text.data(), size_t(len))) {
        f->error = true;
        return -1;
    }
    return len;
}

long filelength(FILE* f) {
    if (!f) return -1;
    // fstat sees only what has left the stdio buffer, so unflushed bytes would be missing from the
    // length. In text mode too, a "\r\n" counts as two.
    std::fflush(f->host);
    struct stat st {};
    if (::fstat(::fileno(f->host), &st) != 0) return -1;
    return long(st.st_size);
}

}  // namespace dos
