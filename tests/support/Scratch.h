#pragma once

#include <filesystem>

namespace tests {

// A folder of this test process's own for the files a test writes, under
// the system's temporary folder: two test programs (or two runs of one)
// never write the same file. It goes when the process's tests end.
std::filesystem::path scratchFolder();

} // namespace tests
