// The window's system handle for the file dialogs, kept apart: SDL_syswm.h brings in the
// system's own headers (windows.h, Xlib.h) and their macros.
#include "program/dialog_owner.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/platform.h"

void give_dialogs_owner(SDL_Window* window) {
  void* handle = nullptr;
#ifdef _WIN32
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS) handle = info.info.win.window;
#else
  (void)window;
#endif
  platform::set_dialog_owner(handle);
}
