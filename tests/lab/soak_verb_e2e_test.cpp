// bravano-lab soak, run as a program: what it prints and how it takes its arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace bravano {
namespace {

std::string runLab(const std::string& arguments, int& status) {
  const std::string command = std::string(BRAVANO_LAB_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  status = WEXITSTATUS(pclose(pipe));
  return output;
}

TEST(SoakVerb, PrintsWhatWasPlayedAndTheRate) {
  int status = -1;
  const std::string output = runLab("soak 300 3", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("rounds 300, games "), std::string::npos) << output;
  EXPECT_NE(output.find(" rounds per second (seed 3)\n"), std::string::npos) << output;

  for (const char* wrong : {"soak", "soak 0", "soak ten", "soak 5 -1", "soak 5 1 2"}) {
    runLab(wrong, status);
    EXPECT_EQ(status, 2) << wrong;
  }
}

}  // namespace
}  // namespace bravano
