"""Bakes the game's pictures and atlases from catalogues, SVG templates, captions and emoji."""
