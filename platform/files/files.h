// Files named by small numbers: random-access records with field views, raw bytes, text lines.
// Relative names resolve in the program's folder; a backslash is a path separator too.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"

// -1 when a file of that name exists; 0 when missing, a folder, or unreachable. Never an error.
int CheckFileExists(const std::string& name);

enum class FileAccess { Random, Binary };

// Where writing is refused (a read-only share, a file the program may not write) an open fails
// with 70. A file the program only reads may ask to be opened for reading instead; writes through
// its number then fail with 70.
enum class OnWriteRefused { Fail, OpenForReading };

// Opens for reading and writing, shared, creating a missing file and never shortening one. Only
// a regular file is opened: anything else under the name (a folder, a FIFO, a device) is refused
// with 70 without being opened. Failures: 76, 70, 68 or 53 by cause (a missing file that cannot
// be created: 70); a number already open: 52... (see files.cpp). True when the number holds the
// file.
bool OpenFileNumbered(const std::string& name, FileAccess access, int fileNumber,
                      int recordLength = 128, OnWriteRefused onRefused = OnWriteRefused::Fail,
                      SourceLine where = SourceLine::current());
// The same without an error: false when the file cannot be opened or the number is in use.
bool OpenFileNumberedQuietly(const std::string& name, FileAccess access, int fileNumber,
                             int recordLength = 128,
                             OnWriteRefused onRefused = OnWriteRefused::Fail);

// Whether a file is open under the number.
bool FileNumberIsOpen(int fileNumber);

// mode "I": an existing text file for reading.
void OpenFileByModeLetter(std::string_view mode, int fileNumber, const std::string& name,
                          SourceLine where = SourceLine::current());

// The next line without its line end (CR, LF, CR LF or LF CR), not trimmed. At the end of the
// file: text becomes empty and error 62. File not open: error 52. A failing read: empty text and
// 68, and the file reads as ended from then on.
void ReadLineFromFile(int fileNumber, std::string& text, SourceLine where = SourceLine::current());

// Reads record n at (n - 1) * record length into the file's record buffer in one read; bytes
// beyond the end read as 0. A read that fails (68) leaves the buffer all zeros, never the bytes
// of an earlier record. True when the record was read.
bool ReadRecord(int fileNumber, int recordNumber, SourceLine where = SourceLine::current());
// The same without an error: false when it could not be read.
bool ReadRecordQuietly(int fileNumber, int recordNumber);

enum class Reopen {
  Kept,      // the number goes on with the file it had
  Switched,  // another file had come under the name: the number goes on with that one
  Failed,    // the name could not be opened: the number keeps its old file
};

// When the name a record file was opened by now names another file (the old one renamed over,
// or deleted and created again), the number goes on with that file: Switched. Compares device
// and inode, one stat; a name that names no regular file keeps the old file and nothing is
// created. A new file that cannot be opened raises the open's error (70, 68 ...): Failed. The
// new file is opened the way the old one was (for reading where writing is refused, if asked).
Reopen ReopenIfReplaced(int fileNumber, SourceLine where = SourceLine::current());

// Opens the name a record file was opened by again, the way it was opened, without an error;
// the new file is opened before the old one is let go. Kept when the name still names the same
// file, Switched for another; Failed when it cannot be opened or the number is not open (the
// number keeps what it had).
Reopen ReopenQuietly(int fileNumber);

// A view of the record buffer: bytes firstByte .. firstByte + width - 1 (counted from 1).
std::string RecordField(int fileNumber, int firstByte, int width,
                        SourceLine where = SourceLine::current());

int16_t DecodeInt16(std::string_view bytes);  // little-endian, signed; missing bytes are 0
int32_t DecodeInt32(std::string_view bytes);

// Writes at the file's current position (its first byte right after opening).
void WriteStringToFile(int fileNumber, std::string_view bytes,
                       SourceLine where = SourceLine::current());

void CloseFiles(int fileNumber);  // a number that is not open is no error
void CloseFiles();                // all

// Deletes every matching file; no match raises 53.
void DeleteMatchingFiles(const std::string& name, SourceLine where = SourceLine::current());
