// Numbered files: random-access records and raw bytes (read and write, shared, no locks; read
// only where writing is refused and the caller asked for that), text input by lines, existence
// tests and deleting by name.
//
// Error numbers: a failing open gives 76 when a folder of the path is missing, 70 when access
// is refused (a folder, FIFO or device under the name included), 68 for a device that does not
// answer, 53 otherwise. A file number outside 1..255, already open (in use by another file), not
// open, or open in a way that does not allow the operation gives 52; a write to a file opened
// for reading only gives 70.
#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/files/testing.h"

namespace {

constexpr int kMaxFileNumber = 255;
constexpr size_t kReadChunk = 64 * 1024;

enum class OpenKind { Random, Binary, Input };

struct OpenFile {
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }

  int fd = -1;
  OpenKind kind = OpenKind::Random;
  OnWriteRefused onRefused = OnWriteRefused::Fail;  // for opening its name again
  bool writable = true;  // false where writing was refused and the file was opened for reading
  // What the file was opened by, to notice when its name comes to name another file.
  std::string hostPath;
  dev_t device = 0;
  ino_t inode = 0;
  int recordLength = 128;
  std::string record;  // the record buffer
  off_t position = 0;  // where the next write (or text read) goes
  // Text input: bytes read ahead and the next one to use.
  std::string ahead;
  size_t next = 0;
  bool atEnd = false;
};

// Program thread only.
struct FilesState {
  std::array<std::unique_ptr<OpenFile>, kMaxFileNumber + 1> open;
  // Reads failing on demand (tests): the system error, after this many reads that still work.
  int injectedReadError = 0;
  int readsBeforeFailing = 0;
  // Opens failing on demand (tests): the system error, and whether opens for reading fail too.
  int injectedOpenError = 0;
  FailingOpens failingOpens = FailingOpens::Writing;
  std::string failingUnder;
  int opens = 0;  // opens asked of the system (tests)
};
FilesState files;

// One read at an offset, again when a signal cut it short.
ssize_t ReadAt(int fd, void* buffer, size_t length, off_t offset) {
  if (const int error = files.injectedReadError; error != 0) {
    if (files.readsBeforeFailing <= 0) {
      errno = error;
      return -1;
    }
    --files.readsBeforeFailing;
  }
  ssize_t got;
  do {
    got = pread(fd, buffer, length, offset);
  } while (got < 0 && errno == EINTR);
  return got;
}

// Every open of a file goes through here.
int OpenPath(const std::string& path, int flags) {
  ++files.opens;
  if (const int error = files.injectedOpenError;
      error != 0 && path.starts_with(files.failingUnder)) {
    if (files.failingOpens == FailingOpens::All || (flags & O_ACCMODE) != O_RDONLY) {
      errno = error;
      return -1;
    }
  }
  return open(path.c_str(), flags | O_CLOEXEC, 0666);
}

// Refusals of write access: the file may still be opened for reading.
bool WriteRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Opens a regular file for reading and writing, creating a missing file with `create`; with
// OpenForReading, where writing is refused (a read-only share, a file the program may only read)
// it is opened for reading alone: `writable` tells which. What is no regular file is refused
// before any open, so a FIFO or a device is neither waited on nor disturbed; O_NONBLOCK and the
// check of what opened cover one put under the name meanwhile. -1 when nothing opened, errno
// then the first refusal (a file that cannot be created in a read-only folder is refused, not
// missing), or EISDIR for what is no regular file.
int OpenShared(const std::string& path, bool create, OnWriteRefused onRefused, bool& writable,
               struct stat& opened) {
  if (stat(path.c_str(), &opened) == 0 && !S_ISREG(opened.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  int fd = OpenPath(path, O_RDWR | O_NONBLOCK | (create ? O_CREAT : 0));
  writable = fd >= 0;
  if (fd < 0 && onRefused == OnWriteRefused::OpenForReading && WriteRefused(errno)) {
    const int refusal = errno;
    fd = OpenPath(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) errno = refusal;
  }
  if (fd >= 0 && (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  return fd;
}

bool ValidNumber(int n) { return n >= 1 && n <= kMaxFileNumber; }

OpenFile* Find(int n) {
  return ValidNumber(n) ? files.open[static_cast<size_t>(n)].get() : nullptr;
}

int OpenErrorNumber(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kErrPermissionDenied;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ESTALE:
      return kErrDeviceUnavailable;
    default:
      return kErrFileNotFound;
  }
}

// For a file that must exist: a missing file is 53, a missing folder on its way 76.
int MissingFileNumber(const std::string& hostPath) {
  const auto slash = hostPath.rfind('/');
  if (slash == std::string::npos) return kErrFileNotFound;
  const std::string folder = slash == 0 ? "/" : hostPath.substr(0, slash);
  struct stat st {};
  return (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? kErrFileNotFound
                                                                 : kErrPathNotFound;
}

bool Claim(int n, SourceLine where) {
  if (!ValidNumber(n) || files.open[static_cast<size_t>(n)] != nullptr) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return false;
  }
  return true;
}

enum class Fill { More, End, Failed };

// Reads more text input onto the end of what is ahead. A failed read is raised and ends the
// input, like its end.
Fill FillAhead(OpenFile& f, SourceLine where) {
  if (f.atEnd) return Fill::End;
  const size_t held = f.ahead.size();
  const size_t chunk = std::clamp(held, kReadChunk, kReadChunk * 64);  // long lines: few reads
  f.ahead.resize(held + chunk);
  const ssize_t got = ReadAt(f.fd, f.ahead.data() + held, chunk, f.position);
  f.ahead.resize(held + static_cast<size_t>(got > 0 ? got : 0));
  if (got < 0) {
    RaiseError(kErrDeviceUnavailable, where);
    f.atEnd = true;
    return Fill::Failed;
  }
  if (got == 0) {
    f.atEnd = true;
    return Fill::End;
  }
  f.position += got;
  return Fill::More;
}

// Reads record n into the record buffer; false when the read failed, the buffer then all zeros
// so that no byte of an earlier record is taken for this one.
bool ReadInto(OpenFile& f, int recordNumber) {
  const auto length = static_cast<size_t>(f.recordLength);
  const off_t offset = static_cast<off_t>(recordNumber - 1) * f.recordLength;
  f.record.assign(length, '\0');  // bytes beyond the end of the file read as 0
  // One read for the whole record; a short count only at the end of the file.
  if (ReadAt(f.fd, f.record.data(), length, offset) >= 0) return true;
  f.record.assign(length, '\0');  // whatever a failed read may have left
  return false;
}

OpenFile* FindRecordFile(int fileNumber) {
  OpenFile* f = Find(fileNumber);
  return f == nullptr || f->kind == OpenKind::Input ? nullptr : f;
}

// Opens the name a record file was opened by again and goes on with what opened, the old file
// let go only then (so a file deleted and created again cannot come back with the old inode
// number): Switched when it is another file. Failed, with the system's error, leaves the number
// with its file.
Reopen OpenAgain(OpenFile& f, bool create, int& error) {
  bool writable = false;
  struct stat opened {};
  const int fd = OpenShared(f.hostPath, create, f.onRefused, writable, opened);
  if (fd < 0) {
    error = errno;
    return Reopen::Failed;
  }
  const bool same = opened.st_dev == f.device && opened.st_ino == f.inode;
  close(f.fd);
  f.fd = fd;
  f.writable = writable;
  f.device = opened.st_dev;
  f.inode = opened.st_ino;
  f.position = 0;
  return same ? Reopen::Kept : Reopen::Switched;
}

// Opens under the number; 0 when it holds the file, otherwise the error number of the failure.
int OpenNumbered(const std::string& name, FileAccess access, int fileNumber, int recordLength,
                 OnWriteRefused onRefused) {
  if (!ValidNumber(fileNumber) || Find(fileNumber) != nullptr) return kErrBadFileNameOrNumber;
  if (name.empty() || HasEmbeddedNul(name)) return kErrBadFileNameOrNumber;
  if (access == FileAccess::Random && recordLength < 1) return kErrIllegalFunctionCall;
  const std::string path = HostPath(name);
  bool writable = false;
  struct stat opened {};
  const int fd = OpenShared(path, true, onRefused, writable, opened);
  if (fd < 0) return OpenErrorNumber(errno);
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->onRefused = onRefused;
  file->writable = writable;
  file->hostPath = path;
  file->device = opened.st_dev;
  file->inode = opened.st_ino;
  file->kind = access == FileAccess::Random ? OpenKind::Random : OpenKind::Binary;
  file->recordLength = recordLength < 1 ? 128 : recordLength;
  file->record.assign(static_cast<size_t>(file->recordLength), '\0');
  files.open[static_cast<size_t>(fileNumber)] = std::move(file);
  return 0;
}

}  // namespace

int CheckFileExists(const std::string& name) {
  if (name.empty() || HasEmbeddedNul(name)) return 0;
  struct stat st {};
  return (stat(HostPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? -1 : 0;
}

bool OpenFileNumbered(const std::string& name, FileAccess access, int fileNumber, int recordLength,
                      OnWriteRefused onRefused, SourceLine where) {
  const int error = OpenNumbered(name, access, fileNumber, recordLength, onRefused);
  if (error != 0) RaiseError(error, where);
  return error == 0;
}

bool OpenFileNumberedQuietly(const std::string& name, FileAccess access, int fileNumber,
                             int recordLength, OnWriteRefused onRefused) {
  return OpenNumbered(name, access, fileNumber, recordLength, onRefused) == 0;
}

bool FileNumberIsOpen(int fileNumber) { return Find(fileNumber) != nullptr; }

void OpenFileByModeLetter(std::string_view mode, int fileNumber, const std::string& name,
                          SourceLine where) {
  if (mode != "I" && mode != "i") {
    RaiseError(kErrIllegalFunctionCall, where);
    return;
  }
  if (!Claim(fileNumber, where)) return;
  if (name.empty() || HasEmbeddedNul(name)) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return;
  }
  const std::string path = HostPath(name);
  const int fd = OpenPath(path, O_RDONLY);
  if (fd < 0) {
    const int error = errno;
    RaiseError(error == ENOENT ? MissingFileNumber(path) : OpenErrorNumber(error), where);
    return;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    RaiseError(kErrPermissionDenied, where);
    return;
  }
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->kind = OpenKind::Input;
  files.open[static_cast<size_t>(fileNumber)] = std::move(file);
}

void ReadLineFromFile(int fileNumber, std::string& text, SourceLine where) {
  text.clear();
  OpenFile* f = Find(fileNumber);
  if (f == nullptr || f->kind != OpenKind::Input) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return;
  }
  // No byte is searched again, however many reads a long line takes; what earlier lines used
  // is dropped only before a read, so the bytes ahead move once per read, not once per line.
  size_t searched = f->next;
  // The first CR or LF from `from`: memchr for LF, then memchr for CR only up to that LF. The
  // windows double from a short one, so that a short line is not searched far past its end
  // (lines ending in CR before a distant LF would otherwise take quadratic time); their cap
  // keeps the CR search in the cache the LF search just filled.
  auto findLineEnd = [&f](size_t from) {
    constexpr size_t kFirstWindow = 64;
    constexpr size_t kLongestWindow = 64 * 1024;
    const char* const bytes = f->ahead.data();
    const size_t size = f->ahead.size();
    for (size_t window = kFirstWindow; from < size; window = std::min(window * 2, kLongestWindow)) {
      const char* const start = bytes + from;
      const size_t length = std::min(window, size - from);
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', length));
      const size_t beforeLf = lf != nullptr ? static_cast<size_t>(lf - start) : length;
      if (const auto* cr = static_cast<const char*>(std::memchr(start, '\r', beforeLf)))
        return from + static_cast<size_t>(cr - start);
      if (lf != nullptr) return from + beforeLf;
      from += length;
    }
    return std::string::npos;
  };
  auto readMore = [&] {
    f->ahead.erase(0, f->next);
    searched -= f->next;
    f->next = 0;
    return FillAhead(*f, where);
  };
  if (f->next == f->ahead.size()) {
    const Fill fill = readMore();
    if (fill == Fill::End) RaiseError(kErrInputPastEnd, where);
    if (fill != Fill::More) return;
  }
  for (;;) {
    size_t end = findLineEnd(searched);
    if (end == std::string::npos) {
      searched = f->ahead.size();
      const Fill fill = readMore();
      if (fill == Fill::More) continue;
      if (fill == Fill::Failed) return;  // no part of a line that could not be read
      text = std::move(f->ahead);        // the last line, without a line end
      f->ahead.clear();
      return;
    }
    // The line end's second byte (CR LF or LF CR) may still be unread.
    if (end + 1 >= f->ahead.size()) {
      searched = end;
      const Fill fill = readMore();
      if (fill == Fill::More) continue;
      if (fill == Fill::Failed) return;
      end = searched;
    }
    text = f->ahead.substr(f->next, end - f->next);
    size_t after = end + 1;
    if (after < f->ahead.size()) {
      const char first = f->ahead[end];
      const char second = f->ahead[after];
      if ((first == '\r' && second == '\n') || (first == '\n' && second == '\r')) ++after;
    }
    f->next = after;
    return;
  }
}

bool ReadRecord(int fileNumber, int recordNumber, SourceLine where) {
  OpenFile* f = FindRecordFile(fileNumber);
  if (f == nullptr) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return false;
  }
  if (recordNumber < 1) {
    RaiseError(kErrIllegalFunctionCall, where);
    return false;
  }
  if (!ReadInto(*f, recordNumber)) {
    RaiseError(kErrDeviceUnavailable, where);
    return false;
  }
  return true;
}

bool ReadRecordQuietly(int fileNumber, int recordNumber) {
  OpenFile* f = FindRecordFile(fileNumber);
  return f != nullptr && recordNumber >= 1 && ReadInto(*f, recordNumber);
}

Reopen ReopenIfReplaced(int fileNumber, SourceLine where) {
  OpenFile* f = FindRecordFile(fileNumber);
  if (f == nullptr) return Reopen::Kept;
  struct stat named {};
  if (stat(f->hostPath.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return Reopen::Kept;
  if (named.st_dev == f->device && named.st_ino == f->inode) return Reopen::Kept;
  // Not created here: between the stat and the open the name may have gone again.
  int error = 0;
  const Reopen again = OpenAgain(*f, false, error);
  if (again != Reopen::Failed) return again;
  if (error == ENOENT || error == ENOTDIR) return Reopen::Kept;  // gone again meanwhile
  RaiseError(OpenErrorNumber(error), where);
  return Reopen::Failed;
}

Reopen ReopenQuietly(int fileNumber) {
  OpenFile* f = FindRecordFile(fileNumber);
  int error = 0;
  return f == nullptr ? Reopen::Failed : OpenAgain(*f, true, error);
}

std::string RecordField(int fileNumber, int firstByte, int width, SourceLine where) {
  const OpenFile* f = FindRecordFile(fileNumber);
  if (f == nullptr) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return {};
  }
  if (firstByte < 1 || width < 0 || firstByte - 1 + width > f->recordLength) {
    RaiseError(kErrIllegalFunctionCall, where);
    return {};
  }
  return f->record.substr(static_cast<size_t>(firstByte - 1), static_cast<size_t>(width));
}

int16_t DecodeInt16(std::string_view bytes) {
  uint16_t value = 0;
  for (size_t i = 0; i < 2 && i < bytes.size(); ++i) {
    value = static_cast<uint16_t>(value | static_cast<unsigned char>(bytes[i]) << (8 * i));
  }
  return static_cast<int16_t>(value);
}

int32_t DecodeInt32(std::string_view bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return static_cast<int32_t>(value);
}

void WriteStringToFile(int fileNumber, std::string_view bytes, SourceLine where) {
  OpenFile* f = Find(fileNumber);
  if (f == nullptr || f->kind == OpenKind::Input) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return;
  }
  if (!f->writable) {
    RaiseError(kErrPermissionDenied, where);
    return;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = pwrite(f->fd, bytes.data() + done, bytes.size() - done, f->position);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      RaiseError(kErrDeviceUnavailable, where);
      return;
    }
    done += static_cast<size_t>(wrote);
    f->position += wrote;
  }
}

void CloseFiles(int fileNumber) {
  if (!ValidNumber(fileNumber)) return;
  files.open[static_cast<size_t>(fileNumber)].reset();
}

void CloseFiles() {
  for (int n = 1; n <= kMaxFileNumber; ++n) CloseFiles(n);
}

void DeleteMatchingFiles(const std::string& name, SourceLine where) {
  if (HasEmbeddedNul(name)) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return;
  }
  const std::string path = HostPath(name);
  const auto slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
  if (pattern.empty()) {
    RaiseError(kErrBadFileNameOrNumber, where);
    return;
  }
  std::vector<std::string> matches;
  if (pattern.find_first_of("*?") == std::string::npos) {
    matches.push_back(path);
  } else {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
      RaiseError(kErrPathNotFound, where);
      return;
    }
    while (const dirent* entry = readdir(dir)) {
      if (fnmatch(pattern.c_str(), entry->d_name, FNM_PERIOD) == 0) {
        matches.push_back(folder + "/" + entry->d_name);
      }
    }
    closedir(dir);
  }
  bool deleted = false;
  int refused = 0;
  for (const auto& match : matches) {
    struct stat st {};
    if (lstat(match.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    if (unlink(match.c_str()) == 0) {
      deleted = true;
    } else if (refused == 0) {
      refused = OpenErrorNumber(errno);
    }
  }
  if (refused != 0) {
    RaiseError(refused == kErrPathNotFound ? kErrFileNotFound : refused, where);
  } else if (!deleted) {
    RaiseError(matches.size() == 1 && pattern.find_first_of("*?") == std::string::npos
                   ? MissingFileNumber(path)
                   : kErrFileNotFound,
               where);
  }
}

void FailFileReadsForTests(int error, int readsFirst) {
  files.readsBeforeFailing = readsFirst;
  files.injectedReadError = error;
}

void FailFileOpensForTests(int error, FailingOpens which, const std::string& under) {
  files.injectedOpenError = error;
  files.failingOpens = which;
  files.failingUnder = under;
}

int FileOpensForTests() { return files.opens; }

void ResetFilesForTests() { files = {}; }
