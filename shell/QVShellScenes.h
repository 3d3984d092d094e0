#pragma once

// Registers the shell's scenes and nibs: the nib "EmptyView", and a plain
// placeholder screen under every scene that the shell opens and that a
// later layer builds (the four tabs, the login flow and screen, the
// authentication and recharge screens, the product detail, the account
// page's own investments, own transfers, points and invitation). The app calls
// it first at start; each later layer then registers its real scenes over
// the placeholders.
void registerShellScenes();
