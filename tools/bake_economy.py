#!/usr/bin/env python3
"""Bakes the economy's tables of assets/tables/ into the files that game and server both read.

    python3 tools/bake_economy.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

- shop.tsv      -> data/shopData.plist: the shop's four tabs of offers;
- tasks.tsv     -> data/TaskData.plist: the tasks, with what the list says of them and what they pay;
- exchange.tsv  -> data/ExchangeData.plist: the goods of the ticket exchange, which only the server reads.

The sources are tab-separated rows under a header line, as the other tables; a row that breaks a rule stops the
bake with its file and line. The output depends on the sources alone, and an unchanged file is not written again.
"""

import struct
import sys

from bakelib import Source, property_list, run, write_outputs

PAY_TYPES = ("dimond", "gold")
REWARD_TYPES = ("dimond", "gold", "exchage")
TASK_LISTS = {"daily": 1, "weekly": 2, "monthly": 3}
# One counter of the game's for each statistic: each of these counts exactly one task. 10 has no event.
TASK_STATISTICS = set(range(1, 10)) | set(range(11, 16))
EXCHANGE_KINDS = (6, 7, 8)
GOODS_KIND = 8
SHOP_TABS = range(1, 5)
MENTOR_TAB = 4
# The mentor tab's rows stand for these cards, in this order, and each sells this many.
MENTOR_CARDS = (10009, 10007, 10008, 10010)
MENTOR_PACK = 5
STAMINA_TAB = 1
STAMINA_CAP_PICTURE = 2
IDS = range(1, 100000)
AMOUNTS = range(0, 1000000)
PRICES = range(1, 1000000)
PERCENTAGES = range(1, 1001)
# The names are drawn on one line of a list row.
MAX_TEXT_CHARACTERS = 24


def shown_amount(num, reward):
    """The quantity an offer gives: the shop's formula, a percentage narrowed to single precision and truncated."""
    factor = struct.unpack("f", struct.pack("f", reward / 100.0))[0]
    return int(struct.unpack("f", struct.pack("f", num * factor))[0])


def check_text(source, line, text, what):
    if len(text) > MAX_TEXT_CHARACTERS:
        source.fail(line, f"{what} {text!r} is longer than {MAX_TEXT_CHARACTERS} characters")


def bake_shop(path):
    source = Source(path)
    rows = source.rows(("tab", "row", "prop_id", "picture", "name", "num", "reward", "pay", "price", "skill"))
    tabs = {tab: {} for tab in SHOP_TABS}
    prop_ids = {}
    for number, row in rows:
        tab = source.integer(number, row, "tab", SHOP_TABS)
        place = source.integer(number, row, "row", range(1, 100))
        if place != len(tabs[tab]) + 1:
            source.fail(number, f"the rows of tab {tab} are numbered from 1 in order; expected {len(tabs[tab]) + 1}")
        prop_id = source.integer(number, row, "prop_id", IDS)
        if prop_id in prop_ids:
            source.fail(number, f"prop id {prop_id} is taken by line {prop_ids[prop_id]}")
        prop_ids[prop_id] = number
        num = source.integer(number, row, "num", AMOUNTS)
        reward = source.integer(number, row, "reward", PERCENTAGES)
        picture = source.integer(number, row, "picture", range(1, 3))
        if picture == STAMINA_CAP_PICTURE and tab != STAMINA_TAB:
            source.fail(number, "only the stamina tab has the stamina-cap picture")
        if row["pay"] not in PAY_TYPES:
            source.fail(number, f"pay must be one of {', '.join(PAY_TYPES)}")
        price = source.integer(number, row, "price", PRICES)
        check_text(source, number, row["name"], "the name")
        skill = row["skill"]
        if tab == MENTOR_TAB:
            if skill == "-":
                source.fail(number, "a mentor card says what its skill does")
            check_text(source, number, skill, "the skill")
            if shown_amount(num, reward) != MENTOR_PACK:
                source.fail(number, f"the mentor tab sells {MENTOR_PACK} cards an offer")
        elif skill != "-":
            source.fail(number, "only the mentor tab has skills; write - for none")
        elif shown_amount(num, reward) == 0:
            source.fail(number, "the offer gives nothing")
        if shown_amount(num, reward) != num * reward // 100:
            source.fail(number, f"{num} at {reward}% comes out as {shown_amount(num, reward)} in the shop's arithmetic; "
                                "choose numbers that come out whole")
        describe = {"name": row["name"], "num": num}
        if tab == MENTOR_TAB:
            describe["skill"] = skill
        tabs[tab][f"num_{place}"] = {
            "picture": picture,
            "porp_id": prop_id,
            "reward": reward,
            "describe": describe,
            "pay": {"type": row["pay"], "price": str(price)},
        }
    for tab, offers in tabs.items():
        if not offers:
            source.fail(source.last_line(), f"tab {tab} has no offers")
    mentors = tuple(tabs[MENTOR_TAB][f"num_{k}"]["porp_id"] for k in range(1, len(tabs[MENTOR_TAB]) + 1))
    if mentors != MENTOR_CARDS:
        source.fail(source.last_line(), "the mentor tab sells the cards " + ", ".join(map(str, MENTOR_CARDS)) +
                    " in this order, each under its own id")
    return property_list({f"changetype_{tab}": offers for tab, offers in tabs.items()}), set(prop_ids)


def bake_tasks(path):
    source = Source(path)
    rows = source.rows(("id", "list", "statistic", "target", "reward", "amount", "text"))
    tasks = {}
    counted = {}
    for number, row in rows:
        task_id = source.integer(number, row, "id", IDS)
        if f"id_{task_id}" in tasks:
            source.fail(number, f"task {task_id} is listed twice")
        if row["list"] not in TASK_LISTS:
            source.fail(number, f"list must be one of {', '.join(TASK_LISTS)}")
        statistic = source.integer(number, row, "statistic", range(1, 16))
        if statistic not in TASK_STATISTICS:
            source.fail(number, f"statistic {statistic} is counted by no event")
        if statistic in counted:
            source.fail(number, f"statistic {statistic} already counts the task of line {counted[statistic]}")
        counted[statistic] = number
        target = source.integer(number, row, "target", range(1, 10000))
        if row["reward"] not in REWARD_TYPES:
            source.fail(number, f"reward must be one of {', '.join(REWARD_TYPES)}")
        amount = source.integer(number, row, "amount", range(1, 100000))
        check_text(source, number, row["text"], "the text")
        # The list reads the three texts; the server also reads the list, the statistic and the target.
        tasks[f"id_{task_id}"] = {
            "discrible": row["text"],
            "awrd_type": row["reward"],
            "awrd_num": str(amount),
            "task_type": TASK_LISTS[row["list"]],
            "type": statistic,
            "cond_need": target,
        }
    missing = sorted(TASK_STATISTICS - set(counted))
    if missing:
        source.fail(source.last_line(), "no task counts the statistics " + ", ".join(map(str, missing)))
    return property_list(tasks)


def bake_exchange(path, prop_ids):
    source = Source(path)
    rows = source.rows(("id", "kind", "name", "price", "award", "amount", "stock"))
    kinds = {kind: [] for kind in EXCHANGE_KINDS}
    seen = set()
    for number, row in rows:
        goods_id = source.integer(number, row, "id", IDS)
        # One request buys both, so the ids must tell them apart.
        if goods_id in prop_ids:
            source.fail(number, f"id {goods_id} is a prop id of the shop")
        if goods_id in seen:
            source.fail(number, f"id {goods_id} is listed twice")
        seen.add(goods_id)
        kind = source.integer(number, row, "kind", range(6, 9))
        check_text(source, number, row["name"], "the name")
        amount = source.integer(number, row, "amount", AMOUNTS)
        if (amount == 0) != (kind == GOODS_KIND):
            source.fail(number, "Q coins and phone credit show their face value; goods show none (0)")
        kinds[kind].append({
            "id": goods_id,
            "name": row["name"],
            "price": source.integer(number, row, "price", PRICES),
            "award": source.integer(number, row, "award", range(1, 101)),
            "amount": amount,
            "num": source.integer(number, row, "stock", range(0, 100000)),
        })
    for kind, goods in kinds.items():
        if not goods:
            source.fail(source.last_line(), f"kind {kind} has no goods")
    return property_list({f"type_{kind}": goods for kind, goods in kinds.items()})


def bake(source_dir, out_dir):
    tables = source_dir / "tables"
    shop, prop_ids = bake_shop(tables / "shop.tsv")
    outputs = {
        "data/shopData.plist": shop,
        "data/TaskData.plist": bake_tasks(tables / "tasks.tsv"),
        "data/ExchangeData.plist": bake_exchange(tables / "exchange.tsv", prop_ids),
    }
    return write_outputs(out_dir, outputs)


if __name__ == "__main__":
    sys.exit(run(bake, sys.argv[1:]))
