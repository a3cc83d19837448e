// Loaded into a program under test with LD_PRELOAD: counts the renames that commit its atomic
// writes (every save ends in one), and with VELMORA_KILL_AFTER_RENAME=N the program is killed
// (SIGKILL, nothing more runs) right after the N-th; with VELMORA_RENAME_TRACE set each one is
// written to standard error as "rename N: NAME", in order with the program's own log.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" int renameat(int oldFolder, const char* oldPath, int newFolder, const char* newPath) {
    using Rename = int (*)(int, const char*, int, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat"));
    static const char* const killAfter = std::getenv("VELMORA_KILL_AFTER_RENAME");
    static const long killAt = killAfter ? std::atol(killAfter) : 0;
    static const bool trace = std::getenv("VELMORA_RENAME_TRACE") != nullptr;
    static long count = 0;
    const int result = real(oldFolder, oldPath, newFolder, newPath);
    if (result != 0) return result;
    ++count;
    if (trace) {
        char line[512];
        const int n = std::snprintf(line, sizeof line, "rename %ld: %s\n", count, newPath);
        if (n > 0) (void)!::write(2, line, static_cast<std::size_t>(n < 512 ? n : 511));
    }
    if (count == killAt) ::kill(::getpid(), SIGKILL);
    return result;
}
