// The instrument patches MIDI players render with: the freepats set, found by path, and the
// configuration the runtime writes for the synthesiser, in which every melodic program the
// set lacks plays the nearest program of its General MIDI family (eight programs a family),
// or the nearest program of the set when its family has none.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brevanic::media {

// The freepats configuration: $BREVANIC_MIDI_PATCHES when set, else the first of
// /etc/timidity/freepats.cfg and /usr/share/midi/freepats/freepats.cfg that exists.
std::optional<std::filesystem::path> findPatchConfig();

// The configuration text with a line for each melodic program of bank 0 that `config` lacks.
// Empty when `config` names no melodic program at all.
std::string completedConfig(std::string_view config);

// The configuration's line naming the folder relative patch names are found in. The
// synthesiser reads a line as words between spaces, tabs and carriage returns, so a folder
// holding one of them, or a line break, cannot be named: nothing then.
std::optional<std::string> directoryLine(std::string_view folder);

// Writes the completed configuration of the found set into `directory` and answers its
// path; nothing when no set is found, the set names no folder of its own and its folder
// cannot be named (said on standard error), or the file cannot be written.
std::optional<std::filesystem::path> writeSynthConfig(const std::filesystem::path& directory);

}  // namespace brevanic::media
