#pragma once

// Registers the "more" tab with the screens it leads to, and the account
// centre's points, invitation, messages, notices and help centre.
void registerMoreScenes();
