#include <SDL_main.h>

#include <cstdio>
#include <cstdlib>

#include "program/window.h"

// On Windows SDL's WinMain enters here (the command line is not read).
int main(int, char**) {
  int status = run_window(std::chrono::steady_clock::now());
  // Workers are never joined: one may still be inside a request. Leaving without the
  // library exit handlers (OpenSSL's among them) lets it end with the process instead of
  // crashing on torn-down state.
  std::fflush(nullptr);
  std::_Exit(status);
}
