/*
 * Hands the whole run to run_window, whose result becomes the exit code.
 */
#include "main/window.h"

int main() { return run_window(); }
