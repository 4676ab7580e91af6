// The native window and its loop; returns the process exit status.
#pragma once

int run_window();
