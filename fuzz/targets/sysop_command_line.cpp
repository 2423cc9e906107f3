// The sysop's tool's command line: the input's arguments, split at NUL bytes, taken apart
// as bravano-sysop takes its own.
//
// The promises: the door folder is the argument after the last -C before "--", byte for
// byte; -C without a folder is a usage error; every argument after "--" is the verb's, in
// order and untouched, and none of them is taken for an option; the verb's arguments are
// arguments given, in their order.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/fuzz_input.h"
#include "sysop/sysop_request.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input = fuzz::textOf(data, size);
  std::vector<std::string> args;
  if (!input.empty()) {
    size_t from = 0;
    for (;;) {
      const size_t nul = input.find('\0', from);
      args.emplace_back(input.substr(from, nul - from));
      if (nul == std::string_view::npos) break;
      from = nul + 1;
    }
  }
  const SysopRequest request = parseSysopRequest(args);

  // What the command line says, read plainly.
  std::string folder;
  bool folderMissing = false;
  size_t separator = args.size();
  for (size_t i = 0; i < args.size() && !folderMissing; ++i) {
    if (args[i] == "--") {
      separator = i;
      break;
    }
    if (args[i] != "-C") continue;
    if (i + 1 == args.size() || args[i + 1].empty()) {
      folderMissing = true;
    } else {
      folder = args[++i];
    }
  }
  if (folderMissing) {
    fuzz::expect(request.error == "-C needs a folder", "-C without a folder is a usage error");
    return 0;
  }
  fuzz::expect(request.folder == folder, "the folder is the one given after the last -C");
  if (!request.verb) {
    fuzz::expect(request.arguments.empty(), "no verb, no arguments");
    return 0;
  }
  fuzz::expect(request.error.empty(), "a request with a verb has no usage error");
  fuzz::expect(request.optionArguments <= request.arguments.size(),
               "the options are among the arguments");

  // After "--" come the verb's arguments, and the verb itself when none came before.
  const size_t afterSeparator = separator < args.size() ? args.size() - separator - 1 : 0;
  const size_t plain = std::min(afterSeparator, request.arguments.size());
  fuzz::expect(request.arguments.size() + 1 >= afterSeparator, "the arguments after -- are kept");
  const size_t plainFrom = request.arguments.size() - plain;
  for (size_t i = 0; i < plain; ++i) {
    fuzz::expect(request.arguments[plainFrom + i] == args[args.size() - plain + i],
                 "an argument after -- is the verb's, untouched");
  }
  fuzz::expect(request.optionArguments <= plainFrom, "no argument after -- is an option");
  // The verb's arguments are arguments given, in their order.
  size_t at = 0;
  for (const std::string& argument : request.arguments) {
    while (at < args.size() && args[at] != argument) ++at;
    fuzz::expect(at < args.size(), "each of the verb's arguments was given, in order");
    ++at;
  }
  return 0;
}
