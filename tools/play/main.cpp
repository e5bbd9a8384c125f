/*
 * Hands the arguments to runPlay and exits with its status.
 */
#include "Play.h"

int main(int argc, char** argv) { return runPlay(argc, argv); }
