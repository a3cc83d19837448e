/*
 * Makes an empty folder named from the process id and a per-process counter, and deletes it with
 * its object.
 */
#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <system_error>

namespace testsupport {

TempFolder::TempFolder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
