#pragma once
// The caller on a serial device: a modem on /dev/ttyS0-3 or a USB adapter, or a
// pseudo-terminal standing in for one. Opened without waiting on the modem's lines, raw,
// 8N1 or 7E1; the carrier is the carrier-detect line where the device has modem lines,
// and the other end being open where it has none (a pseudo-terminal).

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/caller_line.h"

namespace bravano {

// The device behind a configured port name: COM1 to COM4 (in any case, as DOS took them)
// are /dev/ttyS0 to /dev/ttyS3, and a name beginning with "/" is the device's own path.
// Nothing for any other name (COM0, the local workstation, among them).
std::optional<std::string> serialDevicePath(const std::string& comPort);

// A standard line rate: its termios code and its bits per second.
struct LineRate {
  speed_t code;
  long bitsPerSecond;
};

// The line rate for a connect speed: the rate itself when it is a standard one, else the
// next standard rate above it; above the highest, the highest. Never B0, which would
// hang the modem up.
LineRate lineRateFor(double connectSpeed);

// The settings for the caller's line, built on what the device had: raw bytes in both
// directions, no flow control, 8 data bits without parity or 7 with even parity, 1 stop
// bit, the modem's lines ignored (CLOCAL), and no hang-up when the door closes the line
// (HUPCL off): the caller goes back to the BBS, not off the line.
termios callerLineSettings(const termios& found, LineRate rate, bool eightDataBits);

struct SerialLineOptions {
  // A caller whose terminal takes no byte for this long is taken for gone. A slow line
  // gets longer: the time it needs to send kSlowLineBytes.
  Duration stalledWriteLimit = std::chrono::seconds(5);
};

class SerialLine : public CallerLine {
 public:
  // Opens the device at the connect speed. Failures are RunTimeError: 68 (device
  // unavailable) for a device that is missing, not a serial line or does not answer, 70
  // for one the door may not open, others by their errno.
  static std::unique_ptr<SerialLine> open(const std::string& devicePath, double connectSpeed,
                                          bool eightDataBits, SerialLineOptions options = {});
  ~SerialLine() override;
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;

  void write(std::string_view bytes) override;
  bool charWaiting() override;
  std::optional<unsigned char> readChar() override;
  bool carrierPresent() override;
  int waitDescriptor() const override { return fd_; }
  std::optional<Duration> carrierPollInterval() const override;

  // True for a device with a carrier-detect line (a modem port), false for a
  // pseudo-terminal, whose hang-up wakes the input wait by itself.
  bool hasModemLines() const { return modemLines_; }
  LineRate lineRate() const { return rate_; }

 private:
  SerialLine(int fd, std::string devicePath, LineRate rate, bool modemLines,
             SerialLineOptions options);
  void fillInput();
  bool otherEndClosed();
  Duration stallLimit() const;

  int fd_;
  std::string devicePath_;
  LineRate rate_;
  bool modemLines_;
  SerialLineOptions options_;
  // Once the other end is gone it stays gone.
  bool gone_ = false;
  std::string pending_;
};

}  // namespace bravano
