// How a whole-file read ended.
#pragma once

// Counts in a header bound every read; a file shorter than its header claims is read as far
// as it goes, never past its end.
enum class ReadResult {
    ok,
    notOpened,  // the file is missing or cannot be opened
    truncated,  // shorter than its header says: the complete records that are there were read
};
