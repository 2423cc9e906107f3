#pragma once
// What of a telnet client's bytes the protocol library is given. The door asks for no
// subnegotiation and reads none (it agrees to the client's window size and terminal type, but
// uses neither), so every subnegotiation, of any option and any length, is taken out here,
// on the framing of IAC SB ... IAC SE alone, before the library sees any of it. The
// library's own handlers of the options it knows (compression, the environment, server
// status, ZMP) and its growing subnegotiation buffer are never reached: given a compressed
// stream that inflates to an environment subnegotiation, the library inflated the inflated
// bytes again, failed, freed its stream and wrote through it. Should the door one day read a
// window size, it is to be read here.
//
// A subnegotiation cut short by IAC and a command (anything but IAC SE or IAC IAC) ends
// there, and the command counts as a command. A client that sends IAC SB COMPRESS2 (the
// start of a compressed stream, which is the server's to send and which the door never
// offers) is not heard from there on: what follows is no longer telnet.
//
// The framing holds across pieces: an IAC at the end of a piece is held back until the
// next byte tells whether it begins a subnegotiation.

#include <string>
#include <string_view>

namespace bravano {

class TelnetSubnegotiationFilter {
 public:
  // The bytes of the piece that are for the library, in order.
  std::string pass(std::string_view received);

 private:
  enum class State {
    Data,
    Command,  // after IAC, held back
    Option,   // after IAC and WILL, WONT, DO or DONT
    SubnegotiationOption,
    Subnegotiation,
    SubnegotiationCommand,  // after IAC inside a subnegotiation
    ClientCompressing,      // for good, after IAC SB COMPRESS2
  };
  // The command byte after an IAC, in or out of a subnegotiation.
  void command(unsigned char byte, std::string& passed);

  State state_ = State::Data;
};

}  // namespace bravano
