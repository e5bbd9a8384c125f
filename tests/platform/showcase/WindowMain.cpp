/*
 * Hands the showcase to runDesktop() together with the command line.
 */
#include "Showcase.h"
#include "desktop/Desktop.h"

int main(int argc, char** argv) { return runDesktop(argc, argv, showcase()); }
