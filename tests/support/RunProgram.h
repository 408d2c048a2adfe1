// Runs a program to its end with a given standard input and collects what it
// wrote, for tests of command-line programs.
#pragma once

#include <string>
#include <vector>

namespace kavrel::test {

struct ProgramResult {
  int Status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string Out;
  std::string Err;
};

// Runs `path` with `arguments` (without the program name); its standard input
// reads `input`. Standard input, output and error are files in a temporary folder.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& input = "");

// The same with standard input read from the open descriptor `input` (a
// pipe, say), which stays open and the caller's.
ProgramResult RunProgramOn(int input, const std::string& path,
                           const std::vector<std::string>& arguments);

// The same with standard input empty and the descriptor `closed` (0, 1 or
// 2) closed when the program starts, as `program 2>&-` starts it; what it
// would have read or written there is empty.
ProgramResult RunProgramClosing(int closed, const std::string& path,
                                const std::vector<std::string>& arguments);

}  // namespace kavrel::test
