/*
 * Owns the application record and passes the loop's calls on to it.
 */
#include "gui/shell/host.h"

#include "gui/shell/shell_ui.h"

AppHost::AppHost() : app_(build_app()) {}
// Defined where App is complete, as unique_ptr's deleter needs.
AppHost::~AppHost() = default;

void AppHost::set_waker(std::function<void()> wake) { app_->waker.set(std::move(wake)); }
void AppHost::frame() { run_frame(*app_); }
UiRequests& AppHost::ui() { return app_->ui; }
