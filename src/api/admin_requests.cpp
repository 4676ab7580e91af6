/*
 * Turns reads and writes of administration resources into worker calls. Without a client both
 * return first, so admin_busy is not raised for a request that cannot start.
 */
#include "api/admin_requests.h"

#include "api/workers.h"
#include "reports/report_run.h"

void load_resources(App& app, const std::vector<std::string>& names) {
  if (!app.api) return;
  for (const auto& name : names) start_admin_get(job_context(app), name);
}

void post_and_reload(App& app, std::string path, Json body, std::vector<std::string> reload) {
  if (!app.api) return;
  app.admin_busy = true;
  app.admin_error.clear();
  app.admin_success.clear();
  start_admin_post(job_context(app), std::move(path), std::move(body), std::move(reload));
}
