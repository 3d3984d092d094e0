/*
 * Runs the desktop entry point and exits with its result.
 */
#include "app/desktop/DesktopMain.h"

int main(int argc, char** argv) { return desktop::DesktopMain::run(argc, argv); }
