#pragma once

// Registers the account centre's scenes of the storyboard "account" over
// the shell's placeholders: the account page, with the segues of its rows
// and of its authentication strip, the funds flow, the red envelopes, and
// the recharge and withdrawal screens.
void registerAccountScenes();
