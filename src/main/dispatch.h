// Applying worker results: the one place where what a worker learned reaches the App.
#pragma once
#include "main/app.h"

// Drains the result channel and applies every waiting message, in send order.
void poll_worker_results(App& app);
