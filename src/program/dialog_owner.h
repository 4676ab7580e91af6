// Makes the program's window the owner of the system's file dialogs.
#pragma once

struct SDL_Window;

// The window's system handle goes to the platform layer: every file dialog is then modal
// to the window and placed over it. Null (at close) leaves the dialogs without an owner.
void give_dialogs_owner(SDL_Window* window);
