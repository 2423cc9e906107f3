// bravano-confinement-probe: the door as runDoorProgram (start/door_program.h) runs it, its
// confinement followed by the attempts of support/confinement_probe.h. Built with the tests,
// never installed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "start/door_confinement.h"
#include "start/door_program.h"
#include "support/confinement_probe.h"

namespace bravano {
namespace {

using namespace test_support;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// The errno of a call that failed, by name; kProbeWorked when it did not fail.
std::string outcome(bool worked) {
  if (worked) return kProbeWorked;
  const char* name = ::strerrorname_np(errno);
  return name == nullptr ? std::to_string(errno) : name;
}

std::string openForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string found = outcome(fd >= 0);
  if (fd >= 0) ::close(fd);
  return found;
}

// A shell that ran would take the door's place and end it with a status that fails the test.
std::string runShell() {
  char* const argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                        const_cast<char*>("exit 7"), nullptr};
  ::execve("/bin/sh", argv, environ);
  return outcome(false);  // execve returns only when it fails
}

std::string connectTo(int socketFd, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return outcome(::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                 0);
}

std::string connectNewSocket(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return outcome(false);
  std::string found = connectTo(fd, port);
  ::close(fd);
  return found;
}

// Confines the door as the door does, then tries each attempt. What must be there before the
// confinement (the report, the socket the door holds) is made first.
void confineThenProbe(const DoorSession& session) {
  const int report = ::open(variable(kProbeReportVariable).c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const int heldSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int port = std::atoi(variable(kProbePortVariable).c_str());
  confineDoor(session);

  std::string said;
  const auto tell = [&said](const char* attempt, const std::string& found) {
    said += std::string(attempt) + ": " + found + "\n";
  };
  tell(kProbeReadFile, openForReading(variable(kProbeFileVariable)));
  tell(kProbeReadPasswd, openForReading("/etc/passwd"));
  if (!session.noSandbox) tell(kProbeRunShell, runShell());
  tell(kProbeConnectNewSocket, connectNewSocket(port));
  tell(kProbeConnectHeldSocket, connectTo(heldSocket, port));
  ::close(heldSocket);
  if (report >= 0) {
    const auto written = ::write(report, said.data(), said.size());
    static_cast<void>(written);  // a short report fails the test that reads it
    ::close(report);
  }
}

}  // namespace
}  // namespace bravano

int main(int argc, char** argv) {
  return bravano::runDoorProgram(argc, argv, bravano::confineThenProbe);
}
