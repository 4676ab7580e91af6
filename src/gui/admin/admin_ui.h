// The administration pages: the heading row and the page bodies.
#pragma once
#include "app/actions.h"
#include "app/app.h"

// The whole page: header, banners, the body in its scroll area.
void admin_page_ui(App& app, Actions& out);
void admin_header_ui(App& app, Actions& out);
void admin_pages_ui(App& app, Actions& out);
