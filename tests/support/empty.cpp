// Keeps the test support library non-empty when no shared helpers exist yet.
