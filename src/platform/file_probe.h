#pragma once
// Looks, without changing anything, at whether the door could open a file or a device as it
// will: each answers nothing when it could, else the system's reason ("Permission denied").
// What is opened to look is closed at once; nothing is read, written, created or set.

#include <optional>
#include <string>

namespace bravano {

// Whether the door could read the file (it is there, and may be read).
std::optional<std::string> whyNotReadable(const std::string& path);

// How the door writes a file: records in place (read and write), or lines appended.
enum class WriteKind { Records, Appended };

// Whether the door could write the file as it does: open it so when it is there; when it is
// not, create it in its folder.
std::optional<std::string> whyNotWritable(const std::string& path, WriteKind kind);

// Whether the device is there and a serial line. It is opened without waiting on the modem's
// lines and without becoming this program's terminal, and closed again without a change of
// its settings: a node may have the line open.
std::optional<std::string> whyNotSerialLine(const std::string& devicePath);

}  // namespace bravano
