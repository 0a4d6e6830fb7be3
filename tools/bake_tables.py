#!/usr/bin/env python3
"""Bakes the small game tables of assets/tables/ into the files that game and server read.

    python3 tools/bake_tables.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

Sources are plain tables that a person edits: tab-separated rows under a header line, or one word a line; lines
that begin with "#" and empty lines are comments. A row that breaks a rule stops the bake with its file and
line. The output depends on the sources alone, and a file whose bytes would not change is not written again.
"""

import sys
from xml.sax.saxutils import escape

from bakelib import Source, property_list, run, write_outputs

MAX_NAME_CHARACTERS = 5
MAX_NAME_BYTES = 15  # the nickname box refuses more
ROBOT_ID_LIMIT = 20000  # ids below it are robots
RESERVED_ROBOT_ID = 1999
MAX_ROBOT_TITLE = 38  # the later titles are prizes of dated events
PORTRAITS = range(1, 12)
NOTICE_COUNT = 16
COMPETITION_NOTICE = 16  # shown before a competition; the others are drawn at random
NAME_LIST_WORDS = 30
ROBOTS = 30
SIGN_IN_DAYS = 28
SIGN_IN_KINDS = range(1, 10)  # gold, stamina, diamonds, tickets, four mentor cards, VIP days
ANNOUNCEMENT_PARTS = ("title", "time", "message")
ABOUT_KEYS = ("anthor", "qqnum", "qq", "versions", "statement")
ABOUT_CHARACTERS = 20  # what one row of the settings screen's about panel holds


def check_name(source, line, name, what):
    if len(name) > MAX_NAME_CHARACTERS or len(name.encode("utf-8")) > MAX_NAME_BYTES:
        source.fail(line, f"{what} {name!r} is longer than {MAX_NAME_CHARACTERS} characters or "
                          f"{MAX_NAME_BYTES} bytes")


def check_clean(source, line, text, banned, what):
    for word in banned:
        if word in text:
            source.fail(line, f"{what} {text!r} holds the banned word {word!r}")


def read_banned_words(path):
    source = Source(path)
    words = []
    for number, line in source.lines:
        word = line.strip()
        if "\r" in line or word != line:
            source.fail(number, "a banned word has blanks or a carriage return around it")
        if "\n" in word or "\t" in word:
            source.fail(number, "a banned word holds a tab")
        if word.lower() in (listed.lower() for listed in words):
            source.fail(number, f"{word!r} is listed twice; letters match in either case")
        words.append(word)
    if len(words) < 24:
        source.fail(source.last_line(), f"holds {len(words)} words; a useful list has a few dozen")
    return words


def bake_banned_words(words):
    # No newline after the last word: an empty word would ban every nickname.
    return "\n".join(words).encode("utf-8")


def bake_name_words(path, banned):
    source = Source(path)
    columns = ("lead", "middle", "tail")
    lists = {column: [] for column in columns}
    for number, row in source.rows(columns):
        for column in columns:
            word = row[column]
            if word in lists[column]:
                source.fail(number, f"{column} word {word!r} is listed twice")
            lists[column].append((number, word))
    for column in columns:
        if len(lists[column]) != NAME_LIST_WORDS:
            source.fail(source.last_line(), f"the {column} list has {len(lists[column])} words, not {NAME_LIST_WORDS}")
    # Every pair a random name can be made of: lead+middle, lead+tail, middle+tail and, rarely, tail+middle.
    pairs = (("lead", "middle"), ("lead", "tail"), ("middle", "tail"), ("tail", "middle"))
    for first, second in pairs:
        for line, word in lists[first]:
            for _, other in lists[second]:
                check_name(source, line, word + other, "the random name")
                check_clean(source, line, word + other, banned, "the random name")
    dictionary = {f"sjqm_{index}": "\n".join(word for _, word in lists[column])
                  for index, column in enumerate(columns)}
    return property_list(dictionary)


def bake_robots(path, banned):
    source = Source(path)
    columns = ("accid", "nickname", "location", "gender", "title", "level", "wisdom", "icon_id")
    rows = source.rows(columns)
    ids, names = set(), set()
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<RobotConfig>"]
    for number, row in rows:
        accid = source.integer(number, row, "accid", range(1, ROBOT_ID_LIMIT))
        if accid == RESERVED_ROBOT_ID or accid in ids:
            source.fail(number, f"accid {accid} is reserved or taken")
        ids.add(accid)
        nickname = row["nickname"]
        check_name(source, number, nickname, "nickname")
        check_clean(source, number, nickname, banned, "nickname")
        if nickname in names:
            source.fail(number, f"nickname {nickname!r} is taken")
        names.add(nickname)
        source.integer(number, row, "gender", range(0, 2))
        source.integer(number, row, "title", range(0, MAX_ROBOT_TITLE + 1))
        source.integer(number, row, "level", range(1, 100))
        source.integer(number, row, "wisdom", range(0, 100000))
        source.integer(number, row, "icon_id", PORTRAITS)
        lines.append("  <Line>")
        lines.extend(f"    <{column}>{escape(row[column])}</{column}>" for column in columns)
        lines.append("  </Line>")
    if len(rows) != ROBOTS:
        source.fail(source.last_line(), f"lists {len(rows)} robots, not {ROBOTS}")
    lines.append("</RobotConfig>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def bake_notices(path):
    source = Source(path)
    rows = source.rows(("number", "notice"))
    dictionary = {}
    for expected, (number, row) in enumerate(rows, 1):
        if source.integer(number, row, "number", range(1, NOTICE_COUNT + 1)) != expected:
            source.fail(number, f"notices are numbered 1 to {NOTICE_COUNT} in order; expected {expected}")
        dictionary[str(expected)] = {"notice": row["notice"]}
    if len(rows) != NOTICE_COUNT:
        source.fail(source.last_line(), f"holds {len(rows)} notices, not {NOTICE_COUNT}")
    # The random draw takes one of the first "num" entries, so the competition's own notice stays out of it.
    dictionary["num"] = COMPETITION_NOTICE - 1
    return property_list(dictionary)


def bake_sign_in_rewards(path):
    source = Source(path)
    rows = source.rows(("day", "kind", "amount"))
    days = {}
    for expected, (number, row) in enumerate(rows, 1):
        if source.integer(number, row, "day", range(1, SIGN_IN_DAYS + 1)) != expected:
            source.fail(number, f"days are numbered 1 to {SIGN_IN_DAYS} in order; expected {expected}")
        days[str(expected)] = {"signintype": source.integer(number, row, "kind", SIGN_IN_KINDS),
                               "signinnum": source.integer(number, row, "amount", range(1, 100000))}
    if len(rows) != SIGN_IN_DAYS:
        source.fail(source.last_line(), f"lists {len(rows)} days, not {SIGN_IN_DAYS}")
    return property_list(days)


def bake_announcements(path):
    source = Source(path)
    announcements = []
    for number, row in source.rows(("number", "part", "text")):
        index = source.integer(number, row, "number", range(1, 100))
        if index == len(announcements) + 1:
            announcements.append({"line": number, "messagenum": 0})
        elif index != len(announcements):
            source.fail(number, f"announcements are numbered from 1 in order; expected {len(announcements) or 1}"
                                f" or {len(announcements) + 1}")
        entry, part = announcements[-1], row["part"]
        if part not in ANNOUNCEMENT_PARTS:
            source.fail(number, f"part {part!r} must be one of " + ", ".join(ANNOUNCEMENT_PARTS))
        if part == "message":
            entry["messagenum"] += 1
            entry[f"message{entry['messagenum']}"] = row["text"]
        elif part in entry:
            source.fail(number, f"announcement {index} has a second {part}")
        else:
            # The file's own spelling of the title's key.
            entry["tilte" if part == "title" else part] = row["text"]
    dictionary = {"Announcemetnum": len(announcements)}
    for index, entry in enumerate(announcements, 1):
        line = entry.pop("line")
        if "time" not in entry or entry["messagenum"] == 0:
            source.fail(line, f"announcement {index} needs a time and at least one message")
        dictionary[str(index)] = entry
    if not announcements:
        source.fail(source.last_line(), "holds no announcement")
    return property_list(dictionary)


def bake_about(path):
    source = Source(path)
    texts = {}
    for number, row in source.rows(("key", "text")):
        if row["key"] not in ABOUT_KEYS or row["key"] in texts:
            source.fail(number, f"key {row['key']!r} must be one of " + ", ".join(ABOUT_KEYS) + ", once")
        if len(row["text"]) > ABOUT_CHARACTERS:
            source.fail(number, f"{row['key']} is longer than {ABOUT_CHARACTERS} characters")
        texts[row["key"]] = row["text"]
    missing = [key for key in ABOUT_KEYS if key not in texts]
    if missing:
        source.fail(source.last_line(), "lacks " + ", ".join(missing))
    return property_list({"gamedata": texts})


def bake_login_servers(path):
    source = Source(path)
    servers = {}
    for number, row in source.rows(("ip", "port")):
        parts = row["ip"].split(".")
        if len(parts) != 4 or not all(part.isascii() and part.isdigit() and int(part) < 256 for part in parts):
            source.fail(number, f"ip {row['ip']!r} must be a dotted IPv4 address")
        servers[str(len(servers) + 1)] = {"ip": row["ip"],
                                          "port": source.integer(number, row, "port", range(1, 65536))}
    return property_list({"num": len(servers), **servers})


def bake(source_dir, out_dir):
    tables = source_dir / "tables"
    banned = read_banned_words(tables / "banned_words.txt")
    outputs = {
        "minggan.xml": bake_banned_words(banned),
        "sjqm.plist": bake_name_words(tables / "name_words.tsv", banned),
        "data/RobotConfig.xml": bake_robots(tables / "robots.tsv", banned),
        "configure/MoveNotice.plist": bake_notices(tables / "move_notices.tsv"),
        "configure/Annoucement.plist": bake_announcements(tables / "announcements.tsv"),
        "configure/LoginInfo.plist": bake_login_servers(tables / "login_servers.tsv"),
        "QDReward/QDreward.plist": bake_sign_in_rewards(tables / "sign_in_rewards.tsv"),
        "data/gamedata.plist": bake_about(tables / "about.tsv"),
    }
    return write_outputs(out_dir, outputs)


if __name__ == "__main__":
    sys.exit(run(bake, sys.argv[1:]))
