#include "term/sysop_notes.h"

#include "pctext/control_bytes.h"

namespace bravano {

void tellSysop(Devices& devices, const std::string& line) {
  const std::string shown = controlBytesShown(line);
  if (devices.tellSysop) {
    devices.tellSysop(shown);
  } else {
    writeSysopLine(devices.screen, shown);
  }
}

void tellStandardError(Devices& devices, const std::string& line) {
  if (devices.tellStandardError) devices.tellStandardError(controlBytesShown(line));
}

void writeSysopLine(LocalScreen& screen, const std::string& line) {
  // Not after whatever the screen's last row holds.
  if (screen.cursorColumn() > 1) screen.write("\r\n");
  screen.write(line + "\r\n");
  screen.present();
}

}  // namespace bravano
