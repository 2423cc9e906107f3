// The sysop's tool's command line: -C and --help anywhere before "--", the verb, and its
// arguments in order; usage errors in one line.
#include "sysop/sysop_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bravano {
namespace {

using Args = std::vector<std::string>;

// -C and its folder are taken out wherever they stand before "--", so "check -C door 1" leaves the
// one argument "1". After "--" everything is an argument, even "-C".
TEST(SysopRequest, TheVerbItsFolderAndItsArguments) {
  const struct {
    Args args;
    SysopVerb verb;
    std::string folder;
    Args arguments;
    // How many of the arguments came before "--" and may still be read as options. "players set --
    // --odd 5" gives three arguments and a count of 1, so "--odd" is a player's name and not an
    // option.
    size_t optionArguments;
    bool help;
  } cases[] = {
      {{"check"}, SysopVerb::Check, "", {}, 0, false},
      {{"-C", "/doors/b", "check", "1", "/STDIO"},
       SysopVerb::Check,
       "/doors/b",
       {"1", "/STDIO"},
       2,
       false},
      {{"check", "-C", "door", "1"}, SysopVerb::Check, "door", {"1"}, 1, false},
      {{"players", "set", "Ann Lee", "-15"},
       SysopVerb::Players,
       "",
       {"set", "Ann Lee", "-15"},
       3,
       false},
      {{"players", "list", "--tsv", "-C", "d"},
       SysopVerb::Players,
       "d",
       {"list", "--tsv"},
       2,
       false},
      {{"players", "set", "--", "--odd", "5"},
       SysopVerb::Players,
       "",
       {"set", "--odd", "5"},
       1,
       false},
      {{"players", "--", "-C", "x"}, SysopVerb::Players, "", {"-C", "x"}, 0, false},
      {{"bulletin", "--top", "5"}, SysopVerb::Bulletin, "", {"--top", "5"}, 2, false},
      {{"house", "--help"}, SysopVerb::House, "", {}, 0, true},
      {{"--help", "upgrade"}, SysopVerb::Upgrade, "", {}, 0, true},
      {{"stats", "reset"}, SysopVerb::Stats, "", {"reset"}, 1, false},
  };
  for (const auto& c : cases) {
    const SysopRequest request = parseSysopRequest(c.args);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(request.error, "");
    // This has to be an ASSERT, because the next line reads the verb.
    ASSERT_TRUE(request.verb);
    EXPECT_EQ(*request.verb, c.verb);
    EXPECT_EQ(request.folder, c.folder);
    EXPECT_EQ(request.arguments, c.arguments);
    EXPECT_EQ(request.optionArguments, c.optionArguments);
    EXPECT_EQ(request.help, c.help);
  }
}

TEST(SysopRequest, TheToolsOwnHelpAndVersion) {
  EXPECT_TRUE(parseSysopRequest({"--help"}).help);
  // Help and version are the two requests that need no verb: the error stays empty, where an empty
  // command line gets "which verb?".
  EXPECT_FALSE(parseSysopRequest({"--help"}).verb);
  EXPECT_TRUE(parseSysopRequest({"--version"}).version);
  EXPECT_EQ(parseSysopRequest({"--help"}).error, "");
}

// An empty folder is refused like a missing one, and a verb must be written in full and in small
// letters.
TEST(SysopRequest, UsageErrorsAreOneLine) {
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{}, "which verb? (bravano-sysop --help)"},
      {{"-C", "door"}, "which verb? (bravano-sysop --help)"},
      {{"check", "-C"}, "-C needs a folder"},
      {{"-C", "", "check"}, "-C needs a folder"},
      {{"player"}, "no verb is called player (bravano-sysop --help)"},
      {{"CHECK"}, "no verb is called CHECK (bravano-sysop --help)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseSysopRequest(c.args).error, c.error);
  }
}

TEST(SysopRequest, EveryVerbHasItsUsage) {
  // The verbs are listed by hand, so a new one is checked here only once it is added.
  for (const SysopVerb verb : {SysopVerb::Check, SysopVerb::Players, SysopVerb::House,
                               SysopVerb::Stats, SysopVerb::Bulletin, SysopVerb::Upgrade}) {
    const std::string usage = sysopVerbUsage(verb);
    // rfind with position 0 looks at the very beginning only, so this asks whether the text starts
    // with the words.
    EXPECT_EQ(usage.rfind("Usage: bravano-sysop [-C DIR] ", 0), 0u) << usage;
  }
  const std::string usage = sysopUsage();
  // Each part is only looked for somewhere in the text; its order and the words around it are free
  // to change.
  for (const char* part :
       {"check", "players [list [TEXT]] [--tsv]", "players set NAME AMOUNT", "players remove NAME",
        "players rename OLD NEW", "players merge", "house reset", "stats reset", "--ansi FILE",
        "--ascii FILE", "--html FILE", "--top N", "upgrade", "--version", "bravano-sysop(6)"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

}  // namespace
}  // namespace bravano
