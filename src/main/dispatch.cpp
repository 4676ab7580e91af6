#include "main/dispatch.h"

void poll_worker_results(App& app) {
  while (auto msg = app.result_receiver.try_recv()) {
    // Results of an earlier session are dropped.
    if (msg->session != app.session) continue;
  }
}
