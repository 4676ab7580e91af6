// The administration pages: the heading row and the page bodies.
#pragma once
#include "app/actions.h"
#include "app/app.h"

void admin_header_ui(App& app, Actions& out);
void admin_pages_ui(App& app, Actions& out);
