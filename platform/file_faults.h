// Test seam: reads of open files fail on demand, as on a network share that stops answering.
#pragma once

// Every read of an open file fails with the system error given (EIO, for one); 0 ends it.
void FailFileReadsForTests(int error);
