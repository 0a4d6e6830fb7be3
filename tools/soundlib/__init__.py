"""Bakes the game's sounds from text scores: score → MIDI → fluidsynth → levels → Ogg Vorbis."""
