#include "program/input_pacing.h"

#include <imgui.h>

namespace {

// The toolkit's index of an SDL button (the back end follows these three), or -1.
int button_index(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

bool is_button(Uint32 type) { return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP; }

}  // namespace

bool InputPacing::holds(const SDL_Event& e) const {
  if (e.type == SDL_KEYUP) return key_pressed_;
  if (e.type == SDL_MOUSEMOTION || is_button(e.type)) return button_.has_value();
  return false;
}

void InputPacing::applied(const SDL_Event& e, ImGuiIO& io) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    if (e.type == SDL_KEYDOWN) key_pressed_ = true;
    const Uint16 mod = e.key.keysym.mod;
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
#ifdef _WIN32
    io.KeySuper = false;  // as the back end has it: the Windows key is the system's
#else
    io.KeySuper = (mod & KMOD_GUI) != 0;
#endif
  } else if (is_button(e.type)) {
    button_ = e.button;
    const int b = button_index(e.button.button);
    if (b >= 0) down_[b] = e.type == SDL_MOUSEBUTTONDOWN;
  }
}

void InputPacing::begin_frame(ImGuiIO& io) const {
  if (button_) io.MousePos = ImVec2(static_cast<float>(button_->x), static_cast<float>(button_->y));
  // The back end adds SDL's state after every event already read, which may hold the next
  // click's press while this frame applies a release.
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = down_[b];
}

void InputPacing::end_frame() {
  key_pressed_ = false;
  button_.reset();
}
