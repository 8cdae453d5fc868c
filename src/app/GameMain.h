#pragma once
// The game binary's entry: parses the command line, sets up the data directory,
// the log and the preference store, builds the engine and runs frames.
int GameMain(int argc, char** argv);
