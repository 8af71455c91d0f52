/*
 * Finds the instrument patch configuration and writes a copy the synthesiser can use with all 128
 * programs of bank 0 filled. writeSynthConfig leads the way: it finds and reads the source, has
 * completedConfig add the absent programs, puts a folder line in front if the text has none, and
 * writes the result. A step that fails ends it with no path, which MidiPlayer::synthesiserReady
 * takes as no synthesiser.
 */
#include "media/patch_set.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/instance_directory.h"
#include "platform/regular_file.h"
#include "platform/user_path.h"
#include "startup/shown_text.h"

namespace brevanic::media {

namespace {

// Far above any real set's configuration (freepats' is 10 KB).
constexpr std::size_t kLargestConfig = 1 << 20;

// Whether a line of the configuration is a "dir" line as the synthesiser reads it: its first
// word between spaces, tabs and carriage returns, in any case.
bool namesItsFolder(std::string_view config) {
  for (std::size_t start = 0; start < config.size();) {
    std::size_t end = config.find('\n', start);
    if (end == std::string_view::npos) end = config.size();
    const std::string_view line = config.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos) {
      // When the word runs to the end of the line, npos minus first is still longer than the rest,
      // so substr takes all of it.
      const std::string_view word = line.substr(first, line.find_first_of(" \t\r", first) - first);
      if (word.size() == 3 && ::strncasecmp(word.data(), "dir", 3) == 0) return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<std::filesystem::path> findPatchConfig() {
  // An empty variable counts as unset. A named path is not checked here: if it cannot be read,
  // writeSynthConfig gives up and the usual places are not tried.
  if (const char* named = std::getenv("BREVANIC_MIDI_PATCHES"); named != nullptr && *named != 0)
    return platform::user_path(named);
  for (const char* path : {"/etc/timidity/freepats.cfg", "/usr/share/midi/freepats/freepats.cfg"}) {
    // With the error code, a path that cannot be examined is passed over instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::path(path);
  }
  return std::nullopt;
}

std::string completedConfig(std::string_view config) {
  // The patch line of each program of bank 0, as the configuration gives it.
  std::array<std::string, 128> programs;
  bool inBank0 = false;
  std::istringstream lines{std::string(config)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first)) continue;
    if (first == "bank" || first == "drumset") {
      std::string number;
      words >> number;
      // Any other bank or a drumset ends the section, so its numbered lines are not taken for
      // melodic programs.
      inBank0 = first == "bank" && number == "0";
      continue;
    }
    if (!inBank0 || first.find_first_not_of("0123456789") != std::string::npos) continue;
    const int program = std::atoi(first.c_str());
    std::string rest;
    // A line "5 piano.pat amp=80" stores "piano.pat amp=80" for program 5. A later line for the
    // same program replaces it, and a number with nothing after it counts as lacking.
    std::getline(words >> std::ws, rest);
    if (program >= 0 && program < 128) programs[static_cast<size_t>(program)] = rest;
  }
  auto distance = [](int a, int b) { return a > b ? a - b : b - a; };
  std::string added;
  bool any = false;
  for (const std::string& p : programs) any = any || !p.empty();
  // With at least one program known, the outward search below must find one, so best is not -1
  // when it is used as an index.
  if (!any) return {};
  for (int program = 0; program < 128; ++program) {
    if (!programs[static_cast<size_t>(program)].empty()) continue;
    int best = -1;
    // Program 45 has the family 40 to 47. The nearest given member wins and the lower one on a
    // tie: with 41 and 43 given, 42 plays 41.
    const int family = program / 8 * 8;
    for (int p = family; p < family + 8; ++p)
      if (!programs[static_cast<size_t>(p)].empty() && (best < 0 || distance(p, program) < distance(best, program)))
        best = p;
    // Only for an empty family: looks outwards one step at a time, the lower side first. With just
    // 0 and 40 given, program 20 reaches both at p = 20 and takes 0.
    for (int p = 0; best < 0 && p < 128; ++p) {
      for (int q : {program - p, program + p})
        if (best < 0 && q >= 0 && q < 128 && !programs[static_cast<size_t>(q)].empty()) best = q;
    }
    added += " " + std::to_string(program) + "\t" + programs[static_cast<size_t>(best)] + "\n";
  }
  // Bank 0 is opened again because the source may end inside another bank or a drumset.
  return std::string(config) + "\n# programs the set lacks, each as a neighbour of its family\nbank 0\n" +
         added;
}

std::optional<std::string> directoryLine(std::string_view folder) {
  if (folder.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
  return "dir " + std::string(folder) + "\n";
}

std::optional<std::filesystem::path> writeSynthConfig(const std::filesystem::path& directory) {
  const std::optional<std::filesystem::path> source = findPatchConfig();
  if (!source) return std::nullopt;
  const std::optional<std::string> text = platform::read_regular_file(*source, kLargestConfig);
  if (!text) return std::nullopt;
  std::string config = completedConfig(*text);
  if (config.empty()) return std::nullopt;
  // Relative patch names are relative to the source's folder unless it names its own.
  if (!namesItsFolder(config)) {
    const std::optional<std::string> line = directoryLine(source->parent_path().string());
    if (!line) {
      std::fprintf(stderr,
                   "brevanic: no MIDI patches: the folder %s holds a space, tab or line break, "
                   "which the synthesiser's configuration cannot name; MIDI does not play "
                   "(BREVANIC_MIDI_PATCHES chooses the patch set's configuration)\n",
                   startup::shownText(source->parent_path().string()).c_str());
      return std::nullopt;
    }
    // Goes in front so that the folder is known before the first patch name is read.
    config = *line + config;
  }
  const std::filesystem::path target = directory / "midi-patches.cfg";
  // The two calls answer in opposite senses: a true value from the first is a failure, from the
  // second a success.
  if (platform::create_directory_tree(directory) ||
      !platform::write_private_file(target.string(), config))
    return std::nullopt;
  return target;
}

}  // namespace brevanic::media
