#include "platform/file_system.h"

#include <cctype>

namespace bravano {

std::vector<std::string> splitLines(std::string_view content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(content.substr(start));
      break;
    }
    size_t textEnd = end;
    if (textEnd > start && content[textEnd - 1] == '\r') --textEnd;
    lines.emplace_back(content.substr(start, textEnd - start));
    start = end + 1;
  }
  return lines;
}

std::string upperCaseFileName(const std::string& path) {
  std::string result = path;
  const size_t slash = result.rfind('/');
  for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < result.size(); ++i) {
    result[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[i])));
  }
  return result;
}

}  // namespace bravano
