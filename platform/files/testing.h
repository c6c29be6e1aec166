// Test seams of the files: reads of open files fail on demand, as on a network share that stops
// answering; and the resets.
#pragma once

// Reads of open files fail with the system error given (EIO, for one), after `readsFirst` reads
// that still work; 0 ends it.
void FailFileReadsForTests(int error, int readsFirst = 0);

void ResetFilesForTests();  // every file closed, no read failing on demand
// Forgets the Windows font names resolved.
void ResetFontNameCacheForTests();
