// The per-frame update: results first, so this frame already shows them; the drawing's
// actions after it.
#include "app/shell/frame.h"
#include "gui/shell/shell_ui.h"

void run_frame(App& app) {
  frame_begin(app, Clock::now());
  Actions actions;
  if (app.session.logged_in)
    main_ui(app, actions);
  else
    login_layout_ui(app, actions);
  frame_end(app, actions);
}
