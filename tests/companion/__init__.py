"""Resources of the stand-in companion server, one module per feature (see companion_server.py)."""
