// create, join and admit: a folder becomes a league's hub or a member, a hub admits a board.
#include <ostream>

#include "league/league_command.h"
#include "league/league_error.h"
#include "league/league_folder.h"
#include "league/league_keys.h"
#include "league/league_text.h"
#include "league/league_verbs.h"
#include "league/snapshot.h"
#include "league/standings.h"
#include "platform/folder_files.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// A value of the wrong form is a LeagueUsageError, here and in the other option readers;
// LeagueError is kept for what the folders or the league do not allow.
FtnAddress addressOption(const VerbArguments& args, const std::string& option) {
  const auto address = parseFtnAddress(args[option]);
  if (!address) {
    throw LeagueUsageError(option + " " + args[option] +
                           ": not an address zone:net/node (zone 1 to 4095)");
  }
  return *address;
}

std::string folderOption(const VerbArguments& args, const std::string& option) {
  try {
    // The path is made absolute because parseSettings() refuses a folder that does not start with
    // "/". The error is thrown anew so that its message names the option.
    return absoluteFolder(args[option]);
  } catch (const RunTimeError&) {
    throw LeagueError(option + ": no folder " + args[option]);
  }
}

std::string leagueNameOption(const VerbArguments& args) {
  const std::string& name = args["--name"];
  if (!isLeagueName(name)) {
    throw LeagueUsageError("--name " + name + ": 1 to 40 letters, digits, \"-\", \"_\" or \".\"");
  }
  return name;
}

std::string boardNameOption(const VerbArguments& args) {
  const std::string& name = args["--board"];
  // The same test that parseSettings() and parseMembers() apply, so a name accepted here can be
  // read back. It counts bytes, so a letter of several bytes uses up more than one of the 40.
  if (!isBoardName(name)) throw LeagueUsageError("--board: 1 to 40 characters, no control ones");
  return name;
}

PublicKey keyOption(const VerbArguments& args, const std::string& option) {
  const auto key = parsePublicKey(args[option]);
  if (!key) throw LeagueUsageError(option + ": not a public key (64 lower-case hex digits)");
  return *key;
}

size_t playersOption(const VerbArguments& args) {
  // Only a missing option gets the default; a given 0 or a damaged number is an error.
  if (!args.has("--players")) return kDefaultSnapshotPlayers;
  const auto count = parseDecimal(args["--players"], kMostSnapshotPlayers);
  if (!count || *count == 0) {
    throw LeagueUsageError("--players: 1 to " + std::to_string(kMostSnapshotPlayers));
  }
  return *count;
}

int outboundZoneOption(const VerbArguments& args, const FtnAddress& own) {
  // Without the option, the outbound is taken to hold the nodes of the folder's own zone.
  if (!args.has("--outbound-zone")) return own.zone;
  const auto zone = parseDecimal(args["--outbound-zone"], kHighestZone);
  if (!zone || *zone == 0) throw LeagueUsageError("--outbound-zone: 1 to 4095");
  return static_cast<int>(*zone);
}

// What hub and member alike are told of their exchange: how many players a snapshot
// carries, and the mailer's folders.
void takeExchangeOptions(const VerbArguments& args, LeagueSettings& settings) {
  settings.players = playersOption(args);
  settings.outbound = folderOption(args, "--outbound");
  // Needs settings.address for its default, so the callers must set the address before they call
  // this function.
  settings.outboundZone = outboundZoneOption(args, settings.address);
  settings.inbound = folderOption(args, "--inbound");
}

// Gives the folder its key and settings; its public key goes to standard output.
void enterLeague(LeagueFolder& folder, LeagueSettings settings, const KeyPair* key,
                 std::ostream& out) {
  // The file is created only if it is not there, so a run that wrote its settings after the
  // caller's own check is still noticed and not overwritten.
  if (!createExclusively(folder.pathOf(kSettingsFileName), settingsText(settings),
                         kSharedFileMode)) {
    throw LeagueError(folder.path() + " belongs to a league already");
  }
  // Printed only once the settings are in place, so a run refused above puts no key on standard
  // output.
  out << publicKeyText(key->publicKey()) << "\n";
}

}  // namespace

int createLeague(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  LeagueFolder folder(args["-C"]);
  LeagueSettings settings;
  settings.role = LeagueRole::Hub;
  settings.league = leagueNameOption(args);
  settings.address = addressOption(args, "--address");
  // The hub is its own hub; parseSettings() refuses a hub's file in which the two addresses
  // differ.
  settings.hub = settings.address;
  if (args.has("--board")) settings.boardName = boardNameOption(args);
  takeExchangeOptions(args, settings);
  // All options have been read by now, so a mistyped one leaves the folder untouched. The test
  // must precede createKeyFile(), or a folder that has settings but lacks its key file would be
  // given a new key that does not match them.
  if (folder.inALeague()) throw LeagueError(folder.path() + " belongs to a league already");
  const KeyPair key = createKeyFile(folder.pathOf(kKeyFileName));
  // The hub's key is known only after the key file is made, and it must be set before
  // enterLeague() writes the settings.
  settings.hubKey = key.publicKey();
  // A new hub starts with an empty list. The settings are written after it, so a failure here
  // leaves no settings file behind.
  folder.saveMembers({});
  enterLeague(folder, settings, &key, out);
  LeagueReport(out, err, folder.path())
      .noted("created the league " + settings.league + " with its hub " +
             addressText(settings.address) + " here");
  return kLeagueDone;
}

int joinLeague(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  LeagueFolder folder(args["-C"]);
  LeagueSettings settings;
  settings.role = LeagueRole::Member;
  settings.league = leagueNameOption(args);
  settings.address = addressOption(args, "--address");
  settings.hub = addressOption(args, "--hub");
  if (settings.hub == settings.address) {
    throw LeagueUsageError("--hub: the hub's address is not the board's own");
  }
  // The hub's key comes from the command line, unlike in createLeague(). The key that
  // enterLeague() prints is the board's own, which the hub's admit takes as --key.
  settings.hubKey = keyOption(args, "--hub-key");
  takeExchangeOptions(args, settings);
  if (folder.inALeague()) throw LeagueError(folder.path() + " belongs to a league already");
  const KeyPair key = createKeyFile(folder.pathOf(kKeyFileName));
  enterLeague(folder, settings, &key, out);
  LeagueReport(out, err, folder.path())
      .noted("joined the league " + settings.league + " of the hub " + addressText(settings.hub) +
             " as " + addressText(settings.address));
  return kLeagueDone;
}

int admitMember(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  LeagueFolder folder(args["-C"]);
  const FtnAddress address = addressOption(args, "--address");
  const std::string name = boardNameOption(args);
  const PublicKey key = keyOption(args, "--key");
  const LeagueSettings& settings = folder.settings();
  if (settings.role != LeagueRole::Hub) throw LeagueError(folder.path() + " is not a league's hub");
  if (address == settings.address) {
    throw LeagueError(addressText(address) + " is the hub's own address");
  }
  // Refusing the hub's address and key keeps a member from sharing either with the hub.
  if (key == settings.hubKey) throw LeagueError("that key is the hub's own");
  std::vector<Member> members = folder.members();
  bool again = false;
  // One key may not stand for two addresses: parseMembers() would refuse the saved list. The same
  // key at the same address passes, so admitting a board again with nothing changed is no error.
  for (const Member& member : members) {
    if (member.key == key && member.address != address) {
      throw LeagueError("that key is the key of " + addressText(member.address));
    }
  }
  // An address already listed gets the new key and name in place of the old. That is how a board
  // changes its key, and the list does not grow.
  for (Member& member : members) {
    if (member.address != address) continue;
    member.key = key;
    member.boardName = name;
    again = true;
  }
  if (!again) {
    // The limit concerns new members only; a full league can still admit a listed board again.
    if (members.size() >= kMostMembers)
      throw LeagueError("the league has as many members as it takes");
    members.push_back({address, key, name});
  }
  folder.saveMembers(members);
  LeagueReport(out, err, folder.path())
      .said((again ? "admitted again " : "admitted ") + addressText(address) + " (" + name + ")");
  return kLeagueDone;
}

}  // namespace bravano
