#pragma once
// The league's commands, as the sysop's tool runs them ("league VERB ..."):
//
//   create -C HUB --address 99:1/100 --name LEAGUE --outbound DIR --inbound DIR
//          [--outbound-zone ZONE] [--board NAME] [--players N]
//                   makes the folder a league's hub; prints the hub's public key
//   admit -C HUB --address 99:1/101 --board NAME --key KEY
//                   adds a member (or gives an admitted one a new key or name)
//   join -C DIR --address 99:1/101 --hub 99:1/100 --hub-key KEY --name LEAGUE
//        --outbound DIR --inbound DIR [--outbound-zone ZONE] [--players N]
//                   makes a door folder a member; prints the board's public key
//   send -C DIR     queues the board's snapshot for the hub
//   hub -C HUB [--resend]
//                   takes the snapshots of the inbound and queues new standings
//   receive -C DIR  takes the standings of the inbound
//   show -C DIR [--tsv]
//                   prints the standings the folder holds
//   bulletin -C DIR [--ansi FILE] [--ascii FILE] [--html FILE]
//                   writes bulletins of the standings
//
// Exit status 0 when done, 1 when something was rejected or failed (and what and why is
// said on standard error), 2 for a command line that cannot be understood.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace bravano {

constexpr int kLeagueDone = 0;
constexpr int kLeagueRejected = 1;
constexpr int kLeagueUsage = 2;

// args: the verb and its arguments. `program` names the command in the usage text.
int runLeagueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     std::string_view program = "bravano-sysop league");

}  // namespace bravano
