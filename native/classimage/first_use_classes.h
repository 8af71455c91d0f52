// The platform internals the image builder initialises on first use instead of at start-up,
// by package or one by one; the image's class records say which it made so (the image walk
// reads them against this list).
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace brevanic::classimage {

// Platform packages whose internals are initialised on first use: no start needs their
// initialisers (PIM's field and value tables, TLS's cipher suite list, the cryptographic
// library's tables and constants). A class of theirs that is visible by name, and every
// superclass of one, is initialised at start-up all the same: a suite may name it, and suite
// code checks no image class's initialisation. No class initialised at start-up may have a
// superclass initialised on first use (its initialiser would run first); the builder refuses
// one.
inline constexpr std::string_view kOnUsePackages[] = {"com.vorx.pim.", "com.vorx.tls.",
                                                      "com.vorx.crypto."};

// Single internals initialised on first use by the same rules: their initialisers only fill
// tables or make empty containers, with nothing else to see or to start, and their statics
// are read on no hot path (the checks other classes' code gains stay off the kernels'
// loops). None is visible by name: a class literal names its class too (AmsListeners locks
// on its own, so it stays at start-up). Left at start-up on purpose:
// initialisers that register or start something (DefaultLocalizer, Installer's command hook,
// MediaTypes' native media, ScreenRotation's reading of the device) and the record store's,
// event and drawing classes.
inline constexpr std::string_view kOnUseClasses[] = {
    "com.vorx.ams.install.SuiteDownload",
    "com.vorx.ams.install.SuiteRegistry",
    "com.vorx.ams.registry.DescriptorParser",
    "com.vorx.ams.registry.SelectorEntry",
    "com.vorx.ams.screens.InstallLocationForm",
    "com.vorx.ams.screens.JadLinkFinder",
    "com.vorx.ams.session.AmsInfoForm",
    "com.vorx.media.AlertSounds",
    "com.vorx.media.CoreBasicPlayer",
    "com.vorx.media.DeviceMediaTypes",
    "com.vorx.media.MetaDataEntry",
    "com.vorx.media.NativePlayers",
    "com.vorx.media.ToneSequenceSource",
    "com.vorx.midp.DeviceControlNatives",
    "com.vorx.midp.lcdui.WallClock",
    "com.vorx.net.Connections",
    "com.vorx.net.IdleWatch",
    "com.vorx.net.http.HttpDateParser",
    "com.vorx.net.http.RequestPieces",
    "com.vorx.net.http.ResponseHeaders",
    "com.vorx.nokia.MidiFileWriter",
    "com.vorx.nokia.NokiaToneToMidi",
    "com.vorx.security.CertificateSettingsForm",
    "com.vorx.security.TrustedCertificateStore",
};

// Whether the internal `name` is one of them, by its package or by itself.
inline bool initialisedOnFirstUse(std::string_view name) {
  return std::any_of(std::begin(kOnUsePackages), std::end(kOnUsePackages),
                     [&](std::string_view p) { return name.starts_with(p); }) ||
         std::find(std::begin(kOnUseClasses), std::end(kOnUseClasses), name) != std::end(kOnUseClasses);
}

}  // namespace brevanic::classimage
