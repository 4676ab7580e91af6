// Input read late, all at once: each frame takes the events in order up to the first that
// must wait, and sees keys with their own modifiers and clicks where they were made.
#include <gtest/gtest.h>
#include <imgui.h>

#include <deque>
#include <string>
#include <vector>

#include "program/input_pacing.h"

namespace {

SDL_Event key(bool down, SDL_Scancode code, Uint16 mod) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event button(bool down, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event text(const char* t) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, t, sizeof e.text.text);
  return e;
}
SDL_Event wheel(int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  return e;
}

// What one frame read: its events in short ("k+4" a key press of scancode 4, "k-4" its
// release, "m" a move, "b+"/"b-" the left button, "t" text, "w" the wheel), the ctrl and shift
// the frame sees, its pointer and its left button.
struct Seen {
  std::string events;
  bool ctrl = false, shift = false;
  ImVec2 mouse;
  bool left = false;
};

std::string name_of(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: return "k+" + std::to_string(e.key.keysym.scancode);
    case SDL_KEYUP: return "k-" + std::to_string(e.key.keysym.scancode);
    case SDL_MOUSEMOTION: return "m";
    case SDL_MOUSEBUTTONDOWN: return "b+";
    case SDL_MOUSEBUTTONUP: return "b-";
    case SDL_TEXTINPUT: return "t";
    case SDL_MOUSEWHEEL: return "w";
    default: return "?";
  }
}

// The window's loop over events that all wait when it comes round to them: the back end's
// own reading is played as it is, with the modifiers, the pointer and the buttons of SDL's
// state after every event (where the pointer last moved to, the last button event).
std::vector<Seen> frames_of(const std::vector<SDL_Event>& events) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  Uint16 mod_now = 0;
  ImVec2 pointer_now(-1, -1);
  bool left_now = false;
  for (const SDL_Event& e : events) {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) mod_now = e.key.keysym.mod;
    if (e.type == SDL_MOUSEMOTION) pointer_now = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) left_now = e.type == SDL_MOUSEBUTTONDOWN;
  }
  InputPacing pacing;
  std::deque<SDL_Event> queue(events.begin(), events.end());
  std::vector<Seen> out;
  bool pressed = false;  // the back end's press of this frame
  while (!queue.empty()) {
    Seen seen;
    while (!queue.empty() && !pacing.holds(queue.front())) {
      const SDL_Event e = queue.front();
      queue.pop_front();
      seen.events += (seen.events.empty() ? "" : " ") + name_of(e);
      if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
        io.KeyCtrl = (mod_now & KMOD_CTRL) != 0;
        io.KeyShift = (mod_now & KMOD_SHIFT) != 0;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN) pressed = true;
      pacing.applied(e, io);
    }
    io.MousePos = pointer_now;
    io.MouseDown[0] = pressed || left_now;
    pressed = false;
    pacing.begin_frame(io);
    seen.ctrl = io.KeyCtrl;
    seen.shift = io.KeyShift;
    seen.mouse = io.MousePos;
    seen.left = io.MouseDown[0];
    pacing.end_frame();
    out.push_back(seen);
  }
  ImGui::DestroyContext(ctx);
  return out;
}

constexpr SDL_Scancode kA = SDL_SCANCODE_A, kB = SDL_SCANCODE_B, kCtrl = SDL_SCANCODE_LCTRL,
                       kShift = SDL_SCANCODE_LSHIFT, kHome = SDL_SCANCODE_HOME, kBack = SDL_SCANCODE_BACKSPACE;

TEST(InputPacing, KeysKeepTheirModifiersAndEveryPressIsSeen) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> frames;
    std::vector<bool> ctrl, shift;
  };
  const std::vector<Case> cases = {
      {"ctrl+a as xdotool sends it: ctrl goes up before the a",
       {key(true, kCtrl, KMOD_LCTRL), key(true, kA, KMOD_LCTRL), key(false, kCtrl, 0), key(false, kA, 0),
        key(true, kBack, 0), key(false, kBack, 0)},
       {"k+224 k+4", "k-224 k-4 k+42", "k-42"},
       {true, false, false},
       {false, false, false}},
      {"shift+Home",
       {key(true, kShift, KMOD_LSHIFT), key(true, kHome, KMOD_LSHIFT), key(false, kShift, 0), key(false, kHome, 0)},
       {"k+225 k+74", "k-225 k-74"},
       {false, false},
       {true, false}},
      {"typing: one key a frame, as before, with its text",
       {key(true, kA, 0), text("a"), key(false, kA, 0), key(true, kB, 0), text("b"), key(false, kB, 0)},
       {"k+4 t", "k-4 k+5 t", "k-5"},
       {false, false, false},
       {false, false, false}},
      {"a release with no press in its frame is taken at once",
       {key(false, kA, 0), key(false, kB, 0), wheel(1), text("x")},
       {"k-4 k-5 w t"},
       {false},
       {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Seen> got = frames_of(c.events);
    ASSERT_EQ(got.size(), c.frames.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      EXPECT_EQ(got[i].events, c.frames[i]);
      EXPECT_EQ(got[i].ctrl, c.ctrl[i]);
      EXPECT_EQ(got[i].shift, c.shift[i]);
    }
  }
}

TEST(InputPacing, AClickIsTakenWhereItWasMade) {
  struct Frame {
    std::string events;
    float x, y;
    bool left;
  };
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<Frame> frames;
  };
  const std::vector<Case> cases = {
      {"a click, then the pointer moves on",
       {motion(40, 300), button(true, 40, 300), button(false, 40, 300), motion(600, 10)},
       {{"m b+", 40, 300, true}, {"b-", 40, 300, false}, {"m", 600, 10, false}}},
      {"a double click: two presses, each with its release",
       {button(true, 5, 6), button(false, 5, 6), button(true, 5, 6), button(false, 5, 6), motion(9, 9)},
       {{"b+", 5, 6, true}, {"b-", 5, 6, false}, {"b+", 5, 6, true}, {"b-", 5, 6, false}, {"m", 9, 9, false}}},
      {"a drag: pressed at its start, released at its end",
       {button(true, 10, 10), motion(20, 10), motion(30, 10), button(false, 30, 10)},
       {{"b+", 10, 10, true}, {"m m b-", 30, 10, false}}},
      {"a right click leaves the left button alone; the wheel never waits",
       {button(true, 7, 8, SDL_BUTTON_RIGHT), wheel(-1), button(false, 7, 8, SDL_BUTTON_RIGHT)},
       {{"b+ w", 7, 8, false}, {"b-", 7, 8, false}}},
      {"moves alone: the pointer where it is now",
       {motion(1, 1), motion(2, 2), key(true, kA, 0)},
       {{"m m k+4", 2, 2, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Seen> got = frames_of(c.events);
    ASSERT_EQ(got.size(), c.frames.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      EXPECT_EQ(got[i].events, c.frames[i].events);
      EXPECT_EQ(got[i].mouse.x, c.frames[i].x);
      EXPECT_EQ(got[i].mouse.y, c.frames[i].y);
      EXPECT_EQ(got[i].left, c.frames[i].left);
    }
  }
}

}  // namespace
