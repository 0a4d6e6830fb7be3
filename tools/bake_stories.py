#!/usr/bin/env python3
"""Bakes the tutorial's stories of assets/stories/tutorial.txt into gamedata/juqing.plist.

    python3 tools/bake_stories.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

The source is plain text that a person edits: "== ID title" starts a story, "SPEAKER: text" is one of its lines,
and lines that begin with "#" and empty lines are comments. The property list maps each story id to its lines,
numbered from "1", each a dictionary of its "word" and the "type" of its speaker. A fault stops the bake with the
file and line. A file whose bytes would not change is not written again.
"""

import re
import sys

from bakelib import Source, property_list, run, write_outputs

SOURCE = "stories/tutorial.txt"
OUTPUT = "gamedata/juqing.plist"
# The speaker types of the dialogue box: the player speaks from the left with their own figure, the other two from
# the right with figures of their own.
SPEAKERS = {"me": 1, "rival": 2, "mum": 3}
# The ids the screens open; every one must have a story.
STORY_IDS = range(1, 18)
# The box shows four lines of twelve characters.
MAX_LINE_CHARACTERS = 48

HEADER = re.compile(r"== (\d+)(?: (.*))?$")
LINE = re.compile(r"([a-z]+): (.+)$")


def read_stories(path):
    """{story id: [(speaker type, text)]} in the order of the file."""
    source = Source(path)
    stories = {}
    current = None
    for number, line in source.lines:
        if line != line.strip():
            source.fail(number, "has blanks around it")
        header = HEADER.match(line)
        if header:
            story = int(header.group(1))
            if story not in STORY_IDS:
                source.fail(number, f"story {story} is not one that a screen opens ({STORY_IDS.start} to "
                                    f"{STORY_IDS.stop - 1})")
            if story in stories:
                source.fail(number, f"story {story} is told twice")
            if current is not None and not stories[current[0]]:
                source.fail(current[1], f"story {current[0]} has no lines")
            stories[story] = []
            current = (story, number)
            continue
        spoken = LINE.match(line)
        if not spoken:
            source.fail(number, 'is neither "== ID title" nor "SPEAKER: text"')
        if current is None:
            source.fail(number, "comes before the first story")
        speaker, text = spoken.groups()
        if speaker not in SPEAKERS:
            source.fail(number, f"speaker {speaker!r} is none of " + ", ".join(SPEAKERS))
        if len(text) > MAX_LINE_CHARACTERS:
            source.fail(number, f"has {len(text)} characters; the box shows {MAX_LINE_CHARACTERS}")
        stories[current[0]].append((SPEAKERS[speaker], text))
    if current is not None and not stories[current[0]]:
        source.fail(current[1], f"story {current[0]} has no lines")
    missing = [str(story) for story in STORY_IDS if story not in stories]
    if missing:
        source.fail(source.last_line(), "lacks the stories " + ", ".join(missing))
    return stories


def bake_stories(path):
    stories = read_stories(path)
    return property_list({
        str(story): {str(index): {"word": text, "type": speaker}
                     for index, (speaker, text) in enumerate(lines, 1)}
        for story, lines in stories.items()
    })


def bake(source_dir, out_dir):
    data = bake_stories(source_dir / SOURCE)
    return write_outputs(out_dir, {OUTPUT: data})


if __name__ == "__main__":
    sys.exit(run(bake, sys.argv[1:]))
