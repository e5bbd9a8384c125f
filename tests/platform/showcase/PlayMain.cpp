/*
 * Hands the showcase to runPlay() together with the command line.
 */
#include "Play.h"
#include "Showcase.h"

int main(int argc, char** argv) { return runPlay(argc, argv, showcase()); }
