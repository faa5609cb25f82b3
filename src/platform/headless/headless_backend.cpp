// The in-memory backend: filled in with the platform seam.
