// The per-frame update: results first, so this frame already shows them.
#include "main/demo.h"
#include "main/dispatch.h"
#include "main/shell_ui.h"

void run_frame(App& app) {
  poll_worker_results(app);
  if (app.logged_in)
    main_ui(app);
  else
    login_layout_ui(app);
  demo_frame_step(app);
}
