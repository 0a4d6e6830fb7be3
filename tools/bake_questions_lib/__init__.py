"""The pieces of the question baker: source parsing, crossword layout and output files."""
