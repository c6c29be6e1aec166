// Test seams of the files: reads and opens of files fail on demand, as on a network share that
// stops answering or one the program may only read; opens counted; and the resets.
#pragma once

#include <string>

// Reads of open files fail with the system error given (EIO, for one), after `readsFirst` reads
// that still work; 0 ends it.
void FailFileReadsForTests(int error, int readsFirst = 0);

// Opens of host paths that start with `under` (any, when empty) fail with the system error given:
// those that ask to write (a read-only share: EROFS; a file the program may only read: EACCES),
// or every one. Error 0 ends it.
enum class FailingOpens { Writing, All };
void FailFileOpensForTests(int error, FailingOpens which = FailingOpens::Writing,
                           const std::string& under = "");

// Opens asked of the system since the last reset: how often names were tried.
int FileOpensForTests();

void ResetFilesForTests();  // every file closed, no read failing on demand
// Forgets the Windows font names resolved.
void ResetFontNameCacheForTests();
