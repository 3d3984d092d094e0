/*
 * Runs the client's entry point and exits with its result.
 */
#include "app/ClientMain.h"

int main(int argc, char** argv) { return ClientMain::run(argc, argv); }
