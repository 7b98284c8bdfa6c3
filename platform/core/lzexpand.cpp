// LZEXPAND on Debian's libmspack: its SZDD decompressor reads and writes through our DOS
// streams, so drive map, case-insensitive lookup and injected faults apply to every copy.
#include "win/lzexpand.h"

#include <mspack.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <map>
#include <memory>

#include "internal.h"
#include "platform/drives.h"
#include "win/dos.h"

namespace {

// An open file of LZOpenFile. libmspack gets its address as the "file name" and as its file.
struct LzFile {
    dos::FILE* stream = nullptr;
    long long written = 0;  // bytes written into it by the expansion
    long long limit = 0;    // the expanded length the source's header states
    bool failed = false;
    bool overlong = false;  // the expansion went on past the limit
};

std::map<HFILE, std::unique_ptr<LzFile>>& files() {
    static std::map<HFILE, std::unique_ptr<LzFile>> open;
    return open;
}

// Handles of their own range, well clear of 0 and of the negative errors.
HFILE nextHandle = 0x400;

LzFile* fileOf(HFILE handle) {
    auto it = files().find(handle);
    return it == files().end() ? nullptr : it->second.get();
}

LzFile* asFile(const void* p) { return static_cast<LzFile*>(const_cast<void*>(p)); }

mspack_file* systemOpen(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}

void systemClose(mspack_file*) {}  // LZClose closes the stream

int systemRead(mspack_file* file, void* buffer, int bytes) {
    LzFile* f = asFile(file);
    size_t got = dos::fread(buffer, 1, size_t(bytes), f->stream);
    if (dos::ferror(f->stream)) return -1;
    return int(got);
}

// libmspack expands until its input ends, whatever the header says: the target never gets
// more than the stated length, and the expansion stops at the first byte past it.
int systemWrite(mspack_file* file, void* buffer, int bytes) {
    LzFile* f = asFile(file);
    const size_t wanted = size_t(std::min<long long>(bytes, f->limit - f->written));
    size_t put = dos::fwrite(buffer, 1, wanted, f->stream);
    f->written += (long long)put;
    if (put != wanted) f->failed = true;
    if (wanted < size_t(bytes)) f->overlong = true;
    return f->failed || f->overlong ? -1 : int(put);
}

int systemSeek(mspack_file* file, off_t offset, int mode) {
    int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return dos::fseek(asFile(file)->stream, long(offset), whence) == 0 ? 0 : -1;
}

off_t systemTell(mspack_file* file) { return dos::ftell(asFile(file)->stream); }

void systemMessage(mspack_file*, const char*, ...) {}

void* systemAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }

void systemFree(void* p) { std::free(p); }

void systemCopy(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

mspack_system streamSystem{systemOpen,    systemClose, systemRead, systemWrite, systemSeek, systemTell,
                           systemMessage, systemAlloc, systemFree, systemCopy,  nullptr};

LONG plainCopy(LzFile* source, LzFile* target) {
    char buffer[4096];
    long total = 0;
    for (;;) {
        size_t got = dos::fread(buffer, 1, sizeof buffer, source->stream);
        if (dos::ferror(source->stream)) return LZERROR_READ;
        if (got == 0) return total;
        if (dos::fwrite(buffer, 1, got, target->stream) != got) return LZERROR_WRITE;
        total += long(got);
    }
}

// Expands an SZDD file; the header states the expanded length, and an expansion that ends
// short of it is a truncated or damaged file.
LONG expandedCopy(msszdd_decompressor* szdd, msszddd_header* header, LzFile* target) {
    target->written = 0;
    target->limit = (long long)header->length;
    target->failed = target->overlong = false;
    int error = szdd->extract(szdd, header, reinterpret_cast<const char*>(target));
    if (target->failed) return LZERROR_WRITE;
    if (target->overlong) return LZERROR_READ;
    if (error == MSPACK_ERR_WRITE) return LZERROR_WRITE;
    if (error != MSPACK_ERR_OK || target->written != target->limit) return LZERROR_READ;
    return LONG(target->written);
}

// Whether the file starts with the signature of COMPRESS (or of its QBasic variant); the
// stream is back at its start afterwards.
bool compressed(LzFile* source) {
    static const unsigned char normal[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
    static const unsigned char qbasic[8] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};
    unsigned char head[8] = {};
    size_t got = dos::fread(head, 1, sizeof head, source->stream);
    dos::fseek(source->stream, 0, SEEK_SET);
    return got == sizeof head && (std::memcmp(head, normal, 8) == 0 || std::memcmp(head, qbasic, 8) == 0);
}

// A DOS program file is a program by its name: the host must be able to start it.
void makeRunnableWhenProgram(const char* dosPath) {
    const char* dot = std::strrchr(dosPath, '.');
    if (!dot || !platform::core::equalNoCase(dot, ".exe")) return;
    std::string host = platform::drives::hostPath(dosPath);
    if (!host.empty()) ::chmod(host.c_str(), 0755);
}

}  // namespace

int LZStart() { return 1; }

void LZDone() {}

HFILE LZOpenFile(LPSTR path, LPOFSTRUCT openRecord, WORD style) {
    if (openRecord) {
        std::memset(openRecord, 0, sizeof *openRecord);
        openRecord->cBytes = sizeof *openRecord;
        std::strncpy(openRecord->szPathName, path ? path : "", sizeof openRecord->szPathName - 1);
    }
    if (!path) return LZERROR_BADVALUE;
    bool create = (style & OF_CREATE) != 0;
    dos::FILE* stream = dos::fopen(path, create ? "wb" : (style & 3) == OF_READ ? "rb" : "r+b");
    if (!stream) {
        if (openRecord) openRecord->nErrCode = 2;
        return create ? LZERROR_BADOUTHANDLE : LZERROR_BADINHANDLE;
    }
    if (create) makeRunnableWhenProgram(path);
    auto file = std::make_unique<LzFile>();
    file->stream = stream;
    HFILE handle = nextHandle++;
    files()[handle] = std::move(file);
    return handle;
}

LONG CopyLZFile(HFILE sourceHandle, HFILE targetHandle) {
    LzFile* source = fileOf(sourceHandle);
    LzFile* target = fileOf(targetHandle);
    if (!source) return LZERROR_BADINHANDLE;
    if (!target) return LZERROR_BADOUTHANDLE;
    if (!compressed(source)) {
        LONG result = plainCopy(source, target);
        return result >= 0 && dos::fflush(target->stream) != 0 ? LZERROR_WRITE : result;
    }
    msszdd_decompressor* szdd = mspack_create_szdd_decompressor(&streamSystem);
    if (!szdd) return LZERROR_GLOBALLOC;
    LONG result = LZERROR_READ;
    if (msszddd_header* header = szdd->open(szdd, reinterpret_cast<const char*>(source))) {
        result = expandedCopy(szdd, header, target);
        szdd->close(szdd, header);
    }
    mspack_destroy_szdd_decompressor(szdd);
    if (result >= 0 && dos::fflush(target->stream) != 0) result = LZERROR_WRITE;
    return result;
}

LONG LZCopy(HFILE source, HFILE target) { return CopyLZFile(source, target); }

void LZClose(HFILE handle) {
    auto it = files().find(handle);
    if (it == files().end()) return;
    dos::fclose(it->second->stream);
    files().erase(it);
}
