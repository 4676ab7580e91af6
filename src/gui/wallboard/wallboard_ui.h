// The wallboard page: the departments as large tiles, optionally with detail cards and the
// members panel, in the window or alone on the whole screen.
#pragma once
#include "app/actions.h"
#include "app/app.h"

void wallboard_page_ui(App& app, Actions& out);
