#pragma once

// Registers every layer's scenes and hooks, lowest layer first, so each
// layer's real screens replace the placeholders of the one below: the
// shell's placeholders and nib, then the access screens (and the unlock
// screen's maker), then the investing and account screens.
void registerAppScenes();
