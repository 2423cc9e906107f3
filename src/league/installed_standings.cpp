/*
 * Loads a door folder's league settings and standings, and gives a view only when both hold up.
 * The settings are read first, because they carry the hub key, league and hub address the
 * standings are checked against. checkStandingsFile tells its caller what is wrong, while the
 * readers drop the reason and return nullopt.
 */
#include "league/installed_standings.h"

#include "league/signed_file.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// The file's bytes when it is there and no larger than the limit. A file the door cannot
// read is no league: the game goes on without it.
std::optional<std::string> readSmallFile(FileSystem& files, const std::string& name, size_t limit) {
  try {
    const auto path = files.find(name);
    if (!path) return std::nullopt;
    const auto handle = files.openFile(*path, RecordAccess::ReadOnly);
    const long size = handle->size();
    // The negative test comes first, as a negative size cast to unsigned would become a huge
    // number.
    if (size < 0 || static_cast<unsigned long>(size) > limit) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    // A short read counts as failure, so a partly filled buffer is not returned.
    if (handle->readAt(bytes.data(), bytes.size(), 0) != bytes.size()) return std::nullopt;
    return bytes;
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

}  // namespace

Parsed<Standings> checkStandingsFile(std::string_view file, const LeagueSettings& settings) {
  using Result = Parsed<Standings>;
  // readLeagueView has limited the size already; this covers callers that bring their own bytes.
  if (file.size() > kMostStandingsBytes) {
    return Result::failed("oversized (more than " + std::to_string(kMostStandingsBytes) +
                          " bytes)");
  }
  const auto signedFile = splitSignedFile(file);
  if (!signedFile) return Result::failed("truncated or malformed: no signature line at its end");
  // The key is known from the settings, so the signature is verified before the body is parsed.
  if (!signatureHolds(signedFile->body, signedFile->signature, settings.hubKey)) {
    return Result::failed("not signed by the hub's key");
  }
  Parsed<Standings> parsed = parseStandingsBody(signedFile->body);
  if (!parsed) return Result::failed("malformed: " + parsed.problem);
  if (parsed.value->league != settings.league) {
    return Result::failed("of another league (" + parsed.value->league + ")");
  }
  if (parsed.value->hub != settings.hub) {
    return Result::failed("from another hub (" + addressText(parsed.value->hub) + ")");
  }
  return parsed;
}

std::optional<LeagueSettings> readLeagueSettings(FileSystem& files) {
  const auto text = readSmallFile(files, kSettingsFileName, kMostSettingsBytes);
  if (!text) return std::nullopt;
  Parsed<LeagueSettings> settings = parseSettings(*text);
  return settings.value;
}

// Each step needs the one before it, and the first that fails ends the reading with no view at
// all.
std::optional<LeagueView> readLeagueView(FileSystem& files) {
  auto settings = readLeagueSettings(files);
  if (!settings) return std::nullopt;
  const auto file = readSmallFile(files, kStandingsFileName, kMostStandingsBytes);
  if (!file) return std::nullopt;
  Parsed<Standings> standings = checkStandingsFile(*file, *settings);
  if (!standings) return std::nullopt;
  return LeagueView{std::move(*settings), std::move(*standings.value)};
}

}  // namespace bravano
