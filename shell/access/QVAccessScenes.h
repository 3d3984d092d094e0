#pragma once

// Registers the access layer's scenes and hooks over the shell's
// placeholders: the storyboard "login" (login, registration, the two reset
// steps and the segues between them), the maker of the unlock screen that
// the application delegate shows on return to the foreground, and the
// authentication screen ("account" / "authentication"). The app calls it at start,
// after the shell's scenes.
void registerAccessScenes();
