"""The economy's baker: the shop, task and exchange tables as game and server read them, and the rules that keep
a table from baking when the game could not use it."""

import plistlib
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "tools"
ASSETS = TOOLS.parent / "assets"
sys.path.insert(0, str(TOOLS))

import bake_economy  # noqa: E402
from bakelib import BakeError  # noqa: E402


class BakedEconomyTest(unittest.TestCase):
    def setUp(self):
        self.out = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.out)

    def bake(self, source_dir=ASSETS):
        bake_economy.bake(source_dir, self.out)
        return {name: plistlib.loads((self.out / "data" / name).read_bytes())
                for name in ("shopData.plist", "TaskData.plist", "ExchangeData.plist")}

    def test_the_game_tables_bake_as_the_shop_list_and_exchange_read_them(self):
        baked = self.bake()
        shop = baked["shopData.plist"]
        self.assertEqual(sorted(shop), [f"changetype_{tab}" for tab in range(1, 5)])
        mentors = shop["changetype_4"]
        self.assertEqual([mentors[f"num_{k}"]["porp_id"] for k in range(1, 5)], [10009, 10007, 10008, 10010])
        for offer in mentors.values():
            self.assertEqual(bake_economy.shown_amount(offer["describe"]["num"], offer["reward"]), 5)
            self.assertTrue(offer["describe"]["skill"])
        for tab in shop.values():
            for offer in tab.values():
                self.assertIn(offer["pay"]["type"], ("dimond", "gold"))
                self.assertTrue(offer["pay"]["price"].isdigit())

        tasks = baked["TaskData.plist"]
        self.assertEqual(sorted(task["type"] for task in tasks.values()), [*range(1, 10), *range(11, 16)])
        for key, task in tasks.items():
            self.assertRegex(key, r"^id_[1-9][0-9]*$")
            self.assertGreater(task["cond_need"], 0)
            self.assertIn(task["awrd_type"], ("dimond", "gold", "exchage"))
            self.assertGreater(int(task["awrd_num"]), 0)

        exchange = baked["ExchangeData.plist"]
        prop_ids = {offer["porp_id"] for tab in shop.values() for offer in tab.values()}
        goods_ids = [goods["id"] for kind in exchange.values() for goods in kind]
        self.assertEqual(len(goods_ids), len(set(goods_ids)))
        self.assertFalse(prop_ids & set(goods_ids))
        self.assertEqual(sorted(exchange), ["type_6", "type_7", "type_8"])

    def test_no_round_trip_through_the_gold_and_diamond_tabs_makes_money(self):
        shop = self.bake()["shopData.plist"]

        def rates(tab):
            return [int(offer["pay"]["price"]) / bake_economy.shown_amount(offer["describe"]["num"], offer["reward"])
                    for offer in shop[tab].values()]

        cheapest_diamond_in_gold = min(rates("changetype_2"))
        dearest_diamond_in_gold = max(1 / rate for rate in rates("changetype_3"))
        self.assertGreater(cheapest_diamond_in_gold, dearest_diamond_in_gold)

    def test_the_shop_formula_truncates_in_single_precision(self):
        self.assertEqual(bake_economy.shown_amount(10, 150), 15)
        self.assertEqual(bake_economy.shown_amount(3, 33), 0)
        self.assertEqual(bake_economy.shown_amount(5, 100), 5)

    def test_a_table_that_the_game_could_not_use_stops_the_bake_at_its_line(self):
        cases = [
            ("tasks.tsv", "103\tdaily\t3\t", "103\tdaily\t2\t", "statistic 2 already counts"),
            ("tasks.tsv", "105\tdaily\t8\t", "105\tdaily\t10\t", "statistic 10 is counted by no event"),
            ("tasks.tsv", "104\tdaily\t4\t3\t", "104\tdaily\t4\t0\t", "target '0'"),
            ("tasks.tsv", "106\tdaily\t11\t1\tdimond\t5\t分享1次排行榜\n", "", "no task counts the statistics 11"),
            ("tasks.tsv", "102\tdaily", "101\tdaily", "task 101 is listed twice"),
            ("shop.tsv", "4\t1\t10009\t", "4\t1\t10001\t", "the mentor tab sells the cards"),
            ("shop.tsv", "1\t1\t101\t1\t体力×\t5\t100\tdimond", "1\t1\t101\t1\t体力×\t5\t100\tcoins",
             "pay must be one of"),
            ("shop.tsv", "2\t2\t202\t", "2\t3\t202\t", "expected 2"),
            ("shop.tsv", "3000\t110\t", "3000\t105\t", "comes out as 3149"),
            ("exchange.tsv", "601\t6\t", "101\t6\t", "id 101 is a prop id of the shop"),
            ("exchange.tsv", "801\t8\t成语词典\t120\t100\t0\t", "801\t8\t成语词典\t120\t100\t3\t", "face value"),
        ]
        for name, old, new, message in cases:
            with self.subTest(name=name, message=message):
                sources = Path(tempfile.mkdtemp())
                self.addCleanup(shutil.rmtree, sources)
                shutil.copytree(ASSETS / "tables", sources / "tables")
                path = sources / "tables" / name
                text = path.read_text(encoding="utf-8")
                self.assertIn(old, text)
                path.write_text(text.replace(old, new, 1), encoding="utf-8")
                with self.assertRaises(BakeError) as raised:
                    bake_economy.bake(sources, self.out)
                self.assertIn(message, str(raised.exception))
                self.assertIn(str(path), str(raised.exception))


if __name__ == "__main__":
    unittest.main()
