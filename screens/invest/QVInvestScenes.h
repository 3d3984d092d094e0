#pragma once

// Registers the investing screens over the shell's placeholders: the home
// page ("home"/"home"). The app calls it at start after the shell's.
void registerInvestScenes();
