/*
 * Supplies the texts for the help and version options as strings; printing them is up to the
 * caller. versionText takes its build number through buildIdentifierText, which formats the digits
 * by hand.
 */
#include "startup/help_text.h"

namespace brevanic::startup {

// The text is a raw literal, so its line breaks, blank lines and column spacing come out just as
// they stand, and backslashes or quotes would need no escaping. It begins right behind the opening
// parenthesis to avoid an empty first line, and the closing parenthesis stands on its own line so
// that the text ends in a line feed. A closing parenthesis directly followed by a double quote
// inside the text would end the literal early.
std::string helpText() {
  return R"(Usage: brevanic [options]

Runs Java ME MIDlet suites. Without a command the application manager opens: in a window
when DISPLAY names an X server, else headless. The state (the device's file system under
root/, the suite database, the registry) is kept in $BREVANIC_HOME; without it in
$XDG_DATA_HOME/brevanic when XDG_DATA_HOME is an absolute path, else in
~/.local/share/brevanic. A second brevanic on the same directory hands a -ginstall to the
running one and ends.

Commands (one a line; their answers on standard output, errors on standard error):
  -install URL|FILE         install a suite from its JAD or JAR: http:// or https://, a file
                            of this computer (the JAR beside a JAD goes with it), or
                            file:///<path in the device's file system>
  -installrun URL|FILE      install a suite, then run it
  -ginstall URL|FILE        install with the manager's screens (a web page lists its links)
  -transient URL|FILE       install, run once, remove
  -list                     list the installed suites, numbered
  -storageNames             print the suites' storage names
  -run N                    run suite N of -list (or the suite of a storage name); with
                            -midletNum M its M-th MIDlet
  -remove N|all             remove suite N of -list, or every suite
  -rename N[.M] NAME        rename suite N, or its M-th MIDlet
  -jar PATH CLASS [ARGS]    run CLASS (a main class or a MIDlet) of the JAR at a device path
                            without installing it
  -help, -h, --help         print this text
  -version                  print the version

Settings for a command:
  -force                    install without questions (replace, trust)
  -username NAME            user name for a server that asks for one
  -password TEXT            its password
  -midletNum M              the MIDlet of the suite to run, from 1
  -suiteName NAME, -vendor VENDOR   the suite given by name and vendor

The runtime:
  -screen WIDTHxHEIGHT      the upright screen, each side 64 to 2048 (default 240x320)
  -scale N                  window pixels per screen pixel, 1 to 8 (default 2)
  -orientation D            the screen turned by D = 0, 90, 180 or 270 degrees
  -snapshot FILE            write the screen as PNG to FILE at start and at every SIGUSR1
  -heapsize N[K|M]          the object heap, 512K to 8M (default 8M)
  -Dkey=value               set a system property

For the application manager's own use and for tests: -ginstallrun URL, -linstall PATH,
-preinstall FOLDER, -dontdelete, -select, -manage, -viewFolder ID|NAME, -viewPreinstalled,
-original-jad-url URL, -descriptor PATH, -hidden, -domain NAME, -idle, -memInstall,
-memExec, -suite PATH CLASS [ARGS], -tck URL, -tck1 URL, -autotest URL, -Xexcept.

Keys:
  0-9, keypad 0-9           digits (keypad multi-tap letters in a text editor)
  Shift+3 or F9, Shift+8 or F8 or keypad *    # and *
  arrows                    up, down, left, right
  Enter                     select
  Backspace, Escape         clear
  F1 or Page Up, F2 or Page Down              left and right soft keys
  F3, F4                    send, end (in a MIDlet it asks first)
  left mouse button         the pen
  Ctrl+R                    turn the screen by 90 degrees
  Ctrl+H                    help
  F11                       the task manager
  F12                       to the background and back

Exit status: 0 done, 1 a command that failed or could not be carried out, 2 a wrong
command line.
)";
}

std::string buildIdentifierText(std::uint32_t buildIdentifier) {
  // Eight lower-case hex digits, without the C library's formatting (the start would run it
  // for this alone).
  std::string text(8, '0');
  // Fills from the right: step i takes the i-th group of four bits, counted from the lowest, and
  // puts its digit at 7 - i. For 0x1A2B, step 0 writes b at position 7 and step 3 writes 1 at
  // position 4; the higher groups are 0, which gives 00001a2b. The largest shift is 28, within the
  // 32 bits of the value.
  for (int i = 0; i < 8; ++i) text[7 - i] = "0123456789abcdef"[(buildIdentifier >> (4 * i)) & 0xF];
  return text;
}

std::string versionText(std::uint32_t buildIdentifier) {
  // BREVANIC_VERSION has to be a string literal, since it is joined to its neighbours at compile
  // time. The first + has a std::string on its right, which makes the rest string concatenation.
  // The line feed is included, so the caller adds none.
  return "Brevanic Java " BREVANIC_VERSION ", build ID " + buildIdentifierText(buildIdentifier) +
         " (CLDC 1.1, MIDP 2.0; JSR 75, 120, 135, 184, Nokia UI) for ARM Linux\n";
}

}  // namespace brevanic::startup
