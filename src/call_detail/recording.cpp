/*
 * Does nothing without both a server client and an open call; otherwise the loading flag goes up
 * before the download starts.
 */
#include "call_detail/recording.h"

#include "api/workers.h"
#include "reports/report_run.h"

void request_recording(App& app) {
  if (!app.api || !app.call_detail) return;
  app.call_detail->recording_loading = true;
  start_recording_download(job_context(app), app.call_detail->call_id);
}
