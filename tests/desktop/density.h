// The screen density a program on the private desktop finds, as a multiple ("scale") of 96 dpi:
// a screen with room for Form1 at that scale, and the setting each platform reads at start-up.
#pragma once

#include <string>

namespace desktop {

// Xvfb's WIDTHxHEIGHTxDEPTH: 1024x768x24 at scale 1; above it 640x512 times the scale, where
// Form1 at that scale fits with its frame (1280x1024 at scale 2).
std::string ScreenForScale(int scale);

// How the Wine prefix's server lives. Debian starts every wineserver with -p0: it shuts the prefix
// down the moment its last program ends (the e2e harness also ends it after every test). A
// server started with -p stays for every program (the benchmark's).
enum class WineServerLife { EndsWithItsPrograms, Persistent };

// A shell command that makes programs started from now on find 96 x scale dpi; run it in their
// environment (DISPLAY, the Wine prefix's variables). On X11 it merges Xft.dpi into the display's
// resources with xrdb, and at scale 1 removes them, leaving the server's 96 dpi as at its start.
// Under Wine it sets LogPixels in HKCU\Control Panel\Desktop (what winecfg sets; Wine 8 reads it
// ahead of the machine's HKCC\Software\Fonts value) to 96 x scale, 96 included; with a server that
// ends with its programs it starts once the prefix's server is gone and returns once its own is.
std::string DensityCommand(int scale, bool wine,
                           WineServerLife server = WineServerLife::EndsWithItsPrograms);

}  // namespace desktop
