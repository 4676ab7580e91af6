// The wallboard page.
#pragma once
#include "app/actions.h"
#include "app/app.h"

void wallboard_page_ui(App& app, Actions& out);
