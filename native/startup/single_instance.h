// One running instance per instance directory. The first process holds the named mutex
// "Vorx_NativeUI" there and serves the instance channel of the same name; a second process
// hands its install URL to the first and ends.
#pragma once

#include <filesystem>
#include <string>

namespace brevanic::startup {

constexpr const char* kInstanceName = "Vorx_NativeUI";

// Reaches the running instance of the directory, asks it to come to the front and, when
// `installUrl` is not empty, hands it the URL with data code 0x8002 and waits for it to
// take it. Answers true when done, else false with the reason in `error`.
bool handOverToRunningInstance(const std::filesystem::path& directory,
                               const std::string& installUrl, std::string& error);

}  // namespace brevanic::startup
