#pragma once
// Runs one of the project's programs as the player or a maintainer would, and keeps what it said.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;   // -1: it did not end normally
    std::string output;  // standard output and error, interleaved
};

// Each argument is quoted for the shell, so the arguments reach the program as they stand.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string command = quote(program);
    for (const auto& a : args) command += " " + quote(a);
    command += " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace testsupport
