#pragma once
// The telnet protocol on a caller's connection, without the socket: bytes received from the
// client go in, and out come the caller's keys for the game and the bytes to send back.
//
// The door offers to echo and to suppress go-ahead (so the client sends every key as it is
// typed and shows nothing itself), and to send and receive 8-bit binary; it agrees to the
// client's window size and terminal type and refuses every other option. Negotiation,
// subnegotiation and commands from the client never reach the game, and no subnegotiation
// reaches the protocol library either (telnet_subnegotiation_filter.h). A client that starts
// a compressed stream (MCCP2, which is the server's to start: from a client a few bytes would
// inflate to a flood of keys) is not heard any more, neither its keys nor its negotiation;
// what is left of the connection is no longer telnet. IAC IAC is one 0xFF key, CR LF or CR NUL
// one Enter (CR), DEL a backspace (key_folding.h). In what the door sends, 0xFF is doubled;
// nothing else is changed.

#include <string>
#include <string_view>

#include "pctext/key_folding.h"
#include "platform/telnet_subnegotiation_filter.h"

struct telnet_t;
union telnet_event_t;

namespace bravano {

class TelnetCodec {
 public:
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // The door's opening offers, queued for sending.
  void start();
  // Bytes as they came from the client, in pieces of any size.
  void receive(std::string_view bytes);
  // Bytes the door sends to the caller.
  void send(std::string_view data);

  // The caller's keys decoded since the last call.
  std::string takeKeys();
  // What is to go on the wire since the last call: the door's data and the answers to the
  // client's negotiation, in order.
  std::string takeOutgoing();

 private:
  static void onEvent(telnet_t* telnet, telnet_event_t* event, void* self);

  telnet_t* telnet_;
  TelnetSubnegotiationFilter subnegotiations_;
  KeyFolding keyFolding_;
  std::string keys_;
  std::string outgoing_;
};

}  // namespace bravano
