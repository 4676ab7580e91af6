// Which of the waiting input events a frame takes, and what it takes of them. The toolkit's
// SDL back end (ImGui 1.86, no input queue) reads keys and buttons once a frame and the
// modifiers and the pointer as they are now, not as they were at the event: a program that
// comes round to its events late would apply ctrl+a without its ctrl, or a click where the
// pointer has moved on to. Each key event is applied with its own modifiers, a click at its
// own place, and what would undo a frame's press before the frame has seen it waits for
// the next frame.
#pragma once
#include <SDL.h>

#include <optional>

struct ImGuiIO;

class InputPacing {
 public:
  // True when the event must wait for the next frame: a key's release after a key was
  // pressed in this frame, or a pointer move or button after this frame's button event.
  bool holds(const SDL_Event& e) const;
  // After the back end has taken the event: the modifiers the key event carries.
  void applied(const SDL_Event& e, ImGuiIO& io);
  // After the back end's new frame: the pointer at this frame's button event and the
  // buttons as the applied events left them.
  void begin_frame(ImGuiIO& io) const;
  // The frame has read its input.
  void end_frame();

 private:
  bool key_pressed_ = false;
  std::optional<SDL_MouseButtonEvent> button_;  // this frame's button event
  bool down_[3] = {false, false, false};        // left, right, middle, as the applied events have them
};
