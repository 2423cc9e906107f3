#pragma once
// bravano-confinement-probe, a test's build of the door (tests/start/confinement_probe_main.cpp):
// the door as it ships, that right after it has confined itself tries what a caller who took
// it over would try, inside its own process, and writes what each attempt found to a report,
// before the game goes on. The test names the targets in the door's environment.

namespace bravano::test_support {

// The file the report is written to, opened before the door confines itself.
inline constexpr const char* kProbeReportVariable = "BRAVANO_PROBE_REPORT";
// A file outside the door's folder to open for reading: the BBS's user base.
inline constexpr const char* kProbeFileVariable = "BRAVANO_PROBE_FILE";
// A port on 127.0.0.1 where the test listens.
inline constexpr const char* kProbePortVariable = "BRAVANO_PROBE_PORT";

// The attempts, in the report's order; a line each: "<attempt>: <errno's name>", or
// "<attempt>: worked". An unconfined door (/NOSANDBOX) leaves the shell out: it would run.
inline constexpr const char* kProbeReadFile = "read the file outside the folder";
inline constexpr const char* kProbeReadPasswd = "read /etc/passwd";
inline constexpr const char* kProbeRunShell = "run /bin/sh";
inline constexpr const char* kProbeConnectNewSocket = "connect a new socket";
inline constexpr const char* kProbeConnectHeldSocket = "connect a socket made before";
inline constexpr const char* kProbeWorked = "worked";

}  // namespace bravano::test_support
