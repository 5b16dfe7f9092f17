#!/usr/bin/env python3
"""Runs qvanalyze on a generated 2000-bar CSV and on bad input.

The results are checked against independent calculations written here from the textbook
definitions: the Fourier smoothing (with a recursive FFT), TrueOBOS, Trendic, the least-squares
cycle fit and Bartels score of detected cycles, the Cycles-Trig composite, a moving average and
the projection score as --help defines it.

Usage: qvanalyze_test.py PATH_TO_QVANALYZE
"""
import cmath
import datetime
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest

QVANALYZE = None
N = 2000


def fft(values):
    n = len(values)
    if n == 1:
        return list(values)
    even, odd = fft(values[0::2]), fft(values[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def fourier_smooth(y, keep):
    """Ramp removed, padded to the next power of two above n, harmonics below keep kept
    (harmonic keep halved from both ends), ramp added back."""
    n = len(y)
    size = 2
    while size <= n:
        size *= 2
    slope = (y[-1] - y[0]) / size
    ramp_free = [((y[i] if i < n else y[-1]) - slope * i) / size for i in range(size)]
    spectrum = fft(ramp_free)
    factor = [1.0] * size
    for i in range(keep):
        for b in (i, size - i):
            if 0 <= b < size:
                factor[b] = 0.0
    for b in (keep, size - keep):
        if 0 <= b < size:
            factor[b] *= 0.5
    masked = [s * f for s, f in zip(spectrum, factor)]
    # inverse without normalisation: conj(fft(conj(X)))
    high = [v.conjugate() for v in fft([m.conjugate() for m in masked])]
    return [y[i] - high[i].real for i in range(n)]


def least_squares(values, angles):
    scc = sum(math.cos(a) ** 2 for a in angles)
    sss = sum(math.sin(a) ** 2 for a in angles)
    ssc = sum(math.sin(a) * math.cos(a) for a in angles)
    syc = sum(v * math.cos(a) for v, a in zip(values, angles))
    sys_ = sum(v * math.sin(a) for v, a in zip(values, angles))
    det = scc * sss - ssc * ssc
    return (syc * sss - sys_ * ssc) / det, (sys_ * scc - syc * ssc) / det


def bartels(d, period):
    n = len(d)
    segments = math.ceil((n - 1) / period)
    a_sum = b_sum = squares = 0.0
    angles = [2 * math.pi * m / period for m in range(1, period + 1)]
    for i in range(1, segments):
        a, b = least_squares(d[n - i * period:n - i * period + period], angles)
        a_sum, b_sum, squares = a_sum + a, b_sum + b, squares + a * a + b * b
    return (1 - math.exp(-(a_sum ** 2 + b_sum ** 2) / squares)) * 100


def close_enough(a, b, tolerance=1e-9, scale=1.0):
    return abs(a - b) <= tolerance * max(abs(a), abs(b), scale)


def run(*arguments):
    return subprocess.run([QVANALYZE, *arguments], capture_output=True, text=True)


class Analyse2000Bars(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rng = random.Random(2024)
        cls.directory = tempfile.TemporaryDirectory()
        cls.path = os.path.join(cls.directory.name, "bars.csv")
        price, rows = 150.0, []
        for i in range(N):
            open_ = price
            price += rng.uniform(-1, 1) + 0.6 * math.sin(2 * math.pi * i / 31)
            high, low = max(open_, price) + rng.uniform(0, 0.5), min(open_, price) - rng.uniform(0, 0.5)
            rows.append(f"2020-01-01,{open_!r},{high!r},{low!r},{price!r},{rng.randint(1, 9999)}")
        with open(cls.path, "w") as f:
            f.write("Date,OPEN,High,Low,Close,Volume\n" + "\n".join(rows) + "\n")
        cls.close = [float(r.split(",")[4]) for r in rows]

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def analyse(self, *arguments):
        result = run(*arguments, self.path)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual(report["n"], N)
        return report

    def test_fourier_matches_an_independent_smoothing(self):
        report = self.analyse("fourier")
        expected = fourier_smooth(self.close, 4)
        self.assertEqual([p[0] for p in report["points"]], list(range(N)))
        for (_, y), e in zip(report["points"], expected):
            self.assertTrue(close_enough(y, e), (y, e))

    def test_tobos_percentages_band_level_and_labels(self):
        report = self.analyse("tobos")
        smooth = fourier_smooth(self.close, 4)
        pct = [(c / f - 1) * 100 for c, f in zip(self.close, smooth)]
        band = sum(abs(p) for p in pct) / N
        self.assertTrue(close_enough(report["band_level"], band))
        self.assertEqual(report["labels"], [-2 * report["band_level"], -report["band_level"], 0,
                                            report["band_level"], 2 * report["band_level"]])
        clip = 3.5 * band
        for (_, y), p in zip(report["points"], pct):
            self.assertTrue(close_enough(y, max(-clip, min(clip, p)), 1e-8), (y, p))

    def test_trendic_angles(self):
        report = self.analyse("--period", "36", "trendic")
        smooth = fourier_smooth(self.close, 36)
        top, bottom = max(max(smooth), -32000), min(min(smooth), 32000)
        scale = N / (top - bottom)
        angles = [math.degrees(math.atan((smooth[i] - smooth[i - 1]) * scale)) for i in range(1, N)]
        ys = [p[1] for p in report["points"]]
        self.assertEqual(ys[0], ys[1])
        for y, e in zip(ys[1:], angles):
            self.assertTrue(close_enough(y, e, 1e-8), (y, e))

    def test_cycles_trig_cycles_composite_and_projection(self):
        report = self.analyse("cycles-trig")
        cycles = report["cycles"]
        self.assertGreater(len(cycles), 3)
        self.assertLessEqual(len(cycles), 70)
        periods = [c["period"] for c in cycles]
        self.assertEqual(periods, sorted(periods, reverse=True))
        self.assertEqual(report["selected"], list(range(len(cycles))))
        self.assertEqual([p[0] for p in report["points"]], list(range(N + 80)))
        # The scan and the Bartels score of a few cycles, evaluated literally.
        smooth = fourier_smooth(self.close, 4)
        d = [c - s for c, s in zip(self.close, smooth)]
        for cycle in cycles[:3] + cycles[-2:]:
            w = 2 * math.pi / cycle["period"]
            a, b = least_squares(d, [j * w for j in range(N)])
            amp = math.hypot(a, b)
            self.assertTrue(close_enough(cycle["cos"], a, 1e-7, amp), (cycle, a))
            self.assertTrue(close_enough(cycle["sin"], b, 1e-7, amp), (cycle, b))
            self.assertTrue(close_enough(cycle["amplitude"], amp, 1e-7), (cycle, amp))
            self.assertTrue(close_enough(cycle["bartels"], bartels(d, cycle["period"]), 1e-7))
        for k in (0, 1234, N - 1, N, N + 79):
            expected = sum(c["cos"] * math.cos(2 * math.pi * k / c["period"]) +
                           c["sin"] * math.sin(2 * math.pi * k / c["period"]) for c in cycles)
            self.assertTrue(close_enough(report["points"][k][1], expected, 1e-9, 1.0))
        ranges = report["ranges"]
        self.assertEqual(ranges["min_period"], min(periods))
        self.assertEqual(ranges["max_period"], max(periods))
        self.assertEqual(ranges["max_bartels"], math.ceil(max(c["bartels"] for c in cycles)))

    def test_cycles_array_with_its_smoothing_line(self):
        report = self.analyse("--mode", "bartels-trade", "cycles-array")
        self.assertEqual(len(report["points"]), N + 80)
        self.assertEqual(len(report["smooth"]), N + 80)
        self.assertTrue(all("amp_pct" in c for c in report["cycles"]))
        for index in report["selected"]:
            cycle = report["cycles"][index]
            self.assertLessEqual(cycle["period"], 100)
        # The cycle planted at 31 bars is found and passes the Bartels filter.
        self.assertIn(31, [report["cycles"][i]["period"] for i in report["selected"]])

    def test_standard_indicators(self):
        report = self.analyse("--period", "10", "ma")
        self.assertEqual(len(report["points"]), N - 9)
        for x, y in report["points"][::97]:
            self.assertTrue(close_enough(y, sum(self.close[x - 9:x + 1]) / 10))
        cases = [
            (("bollinger",), ["points", "lower"], N - 19),
            (("--exponential", "--deviation", "2.5", "bollinger"), ["points", "lower"], N - 19),
            (("macd",), ["points", "signal", "histogram"], N - 25),
            (("rsi",), ["points"], N - 21),
            (("--style", "close", "rsi"), ["points"], N - 22),
            (("stochastic",), ["points"], N - 10),
            (("--constant", "0.02", "cci"), ["points"], N - 19),
            (("ema",), ["points"], N - 17),
        ]
        for arguments, keys, first_count in cases:
            with self.subTest(arguments=arguments):
                report = self.analyse(*arguments)
                for key in keys:
                    self.assertIn(key, report)
                self.assertEqual(len(report["points"]), first_count)


def sgn(value):
    return (value > 0) - (value < 0)


def turning_point(values, i, k=3):
    """+1 for a peak, -1 for a trough: strictly above (below) every other value within k;
    0 otherwise or when the window leaves the values."""
    if i - k < 0 or i + k >= len(values):
        return 0
    others = [values[m] for m in range(i - k, i + k + 1) if m != i]
    return 1 if values[i] > max(others) else -1 if values[i] < min(others) else 0


def pearson(x, y):
    mx, my = sum(x) / len(x), sum(y) / len(y)
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    sxx = sum((a - mx) ** 2 for a in x)
    syy = sum((b - my) ** 2 for b in y)
    return sxy / math.sqrt(sxx * syy)


def write_closes(path, closes):
    with open(path, "w") as f:
        f.write("close\n" + "\n".join(repr(c) for c in closes) + "\n")


class ProjectionScore(unittest.TestCase):
    """qvanalyze score: the measures as --help defines them, recomputed here from the cycles-trig
    line of the bars up to a cut, near-perfect scores on pure cycles, chance on a random walk."""

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        cls.cycles = [100 + 0.03 * i + 4 * math.sin(2 * math.pi * i / 32 + 0.3) +
                      2.5 * math.sin(2 * math.pi * i / 21 + 1.1) for i in range(500)]
        cls.cycles_path = os.path.join(cls.directory.name, "cycles.csv")
        write_closes(cls.cycles_path, cls.cycles)
        rng = random.Random(77)
        price, cls.walk = 50.0, []
        for _ in range(900):
            price += rng.uniform(-1, 1)
            cls.walk.append(price)
        cls.walk_path = os.path.join(cls.directory.name, "walk.csv")
        write_closes(cls.walk_path, cls.walk)

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def score(self, path, *arguments):
        result = run(*arguments, "score", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def expected_cut(self, closes, cut, horizon):
        """One cut scored from its definition, on the cycles-trig line of bars 0 .. cut."""
        path = os.path.join(self.directory.name, "seen.csv")
        write_closes(path, closes[:cut + 1])
        result = run("cycles-trig", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        line = [y for _, y in json.loads(result.stdout)["points"]]
        seen = closes[:cut + 1]
        smooth = fourier_smooth(seen, 4 if len(seen) >= 225 else 3)
        mean_x, mean_y = cut / 2, sum(seen) / len(seen)
        slope = (sum((i - mean_x) * (c - mean_y) for i, c in enumerate(seen)) /
                 sum((i - mean_x) ** 2 for i in range(len(seen))))
        bars = min(horizon, len(closes) - 1 - cut)
        # Index 0 of both lists is bar cut - 5, so that turning-point windows reach back.
        actual = [closes[b] - smooth[b] for b in range(cut - 5, cut + 1)]
        actual += [closes[cut + h] - smooth[cut] - slope * h for h in range(1, bars + 1)]
        projected = line[cut - 5:cut + bars + 1]
        at = 5
        hits = [sgn(projected[at + h] - projected[at]) == sgn(actual[at + h] - actual[at])
                for h in range(1, bars + 1)]
        projected_turns = matched = 0
        taken = set()
        for h in range(1, bars - 6 + 1):
            kind = turning_point(projected, at + h)
            if kind:
                projected_turns += 1
                for j in range(h - 3, h + 4):
                    if j not in taken and turning_point(actual, at + j) == kind:
                        taken.add(j)
                        matched += 1
                        break
        return {"bars": bars, "direction_hits": sum(hits), "horizon_hit": hits[-1],
                "turns_projected": projected_turns, "turns_matched": matched,
                "correlation": pearson(projected[at + 1:], actual[at + 1:])}

    def test_measures_follow_their_definitions(self):
        for closes, path in ((self.cycles, self.cycles_path), (self.walk, self.walk_path)):
            report = self.score(path, "--from", "260", "--to", "262", "--horizon", "60")
            self.assertEqual([c["cut"] for c in report["cuts"]], [260, 261, 262])
            for cut in report["cuts"]:
                with self.subTest(cut=cut["cut"], series=path):
                    expected = self.expected_cut(closes, cut["cut"], 60)
                    self.assertEqual(cut["status"], "scored")
                    for key in ("bars", "direction_hits", "horizon_hit", "turns_projected",
                                "turns_matched"):
                        self.assertEqual(cut[key], expected[key], key)
                    self.assertTrue(close_enough(cut["correlation"], expected["correlation"],
                                                 1e-6))
                    self.assertEqual(cut["correlation_bars"], 60)

    def test_pure_cycles_score_near_perfect(self):
        report = self.score(self.cycles_path, "--mode", "bartels-all", "--from", "300", "--to",
                            "379")
        cuts, summary = report["cuts"], report["summary"]
        self.assertEqual((report["model"], report["mode"], report["horizon"]),
                         ("trig", "bartels-all", 80))
        self.assertEqual(len(cuts), 80)
        self.assertEqual(summary["scored_cuts"], 80)
        self.assertTrue(all(c["bars"] == 80 for c in cuts))
        self.assertGreaterEqual(summary["direction_rate"], 0.95)
        self.assertGreaterEqual(summary["correlation"], 0.99)
        self.assertGreaterEqual(summary["turn_rate"], 0.85)
        array = self.score(self.cycles_path, "--model", "array", "--mode", "bartels-all",
                           "--from", "300", "--to", "339")["summary"]
        self.assertGreaterEqual(array["direction_rate"], 0.95)
        self.assertGreaterEqual(array["correlation"], 0.99)

    def test_random_walk_scores_at_chance(self):
        # Cuts 300 .. 819 overlap heavily: their 80-bar horizons hold about 600 / 80, so 7 to 8,
        # independent stretches of the walk. Per stretch the direction hit rate spreads with a
        # standard deviation of about 0.25 and r with about 0.3, so the means with about 0.09
        # and 0.11; the bounds are about two and a half of those.
        summary = self.score(self.walk_path, "--from", "300", "--to", "819")["summary"]
        self.assertEqual(summary["scored_cuts"], 520)
        self.assertLess(abs(summary["direction_rate"] - 0.5), 0.22)
        self.assertLess(abs(summary["correlation"]), 0.28)

    def test_cuts_without_a_score(self):
        report = self.score(self.cycles_path, "--from", "50", "--to", "499")
        statuses = {c["cut"]: c["status"] for c in report["cuts"]}
        self.assertEqual(statuses[54], "too-few-bars")
        self.assertEqual(statuses[55], "scored")
        self.assertEqual(statuses[499], "no-bars-known")
        self.assertEqual(report["summary"]["cuts"], 450)
        self.assertEqual(report["summary"]["scored_cuts"],
                         sum(s == "scored" for s in statuses.values()))
        for cut in report["cuts"]:
            if cut["status"] != "scored":
                self.assertEqual((cut["bars"], cut["direction_rate"], cut["correlation"]),
                                 (0, 0, 0))
        # The last cuts see fewer than 80 bars after them; the summary weighs by bars.
        cuts, summary = report["cuts"], report["summary"]
        self.assertEqual([c["bars"] for c in cuts[-4:]], [3, 2, 1, 0])
        self.assertEqual([c["correlation_bars"] for c in cuts[-4:]], [3, 0, 0, 0])
        self.assertEqual(summary["bars"], sum(c["bars"] for c in cuts))
        self.assertTrue(close_enough(summary["direction_rate"],
                                     sum(c["direction_hits"] for c in cuts) / summary["bars"]))
        self.assertTrue(close_enough(
            summary["correlation"],
            sum(c["correlation"] * c["correlation_bars"] for c in cuts) /
            sum(c["correlation_bars"] for c in cuts)))

    def test_wrong_score_options(self):
        cases = [("--from", "500"), ("--to", "9999"), ("--from", "300", "--to", "200"),
                 ("--from", "-1"), ("--to", "2.5"), ("--horizon", "0"), ("--horizon", "81"),
                 ("--model", "fourier")]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, "score", self.cycles_path)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertIn("--help", result.stderr)


def write_price_file(path, closes):
    """Daily bars, one a day from 2021-01-04, open = high = low = close."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    start = datetime.date(2021, 1, 4)
    with open(path, "w") as f:
        f.write("Date,Open,High,Low,Close,Volume\n")
        for i, c in enumerate(closes):
            day = (start + datetime.timedelta(days=i)).isoformat()
            f.write(f"{day},{c!r},{c!r},{c!r},{c!r},100\n")


class CycleScan(unittest.TestCase):
    """qvanalyze scan: a folder of price files ranked as the Cycle Scanner ranks them, each row's
    projection score the one score gives for the last 20 cut points."""

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.TemporaryDirectory()
        folder = cls.directory.name
        cls.sine = [100 + 5 * math.sin(2 * math.pi * i / 25) for i in range(300)]
        write_price_file(os.path.join(folder, "Daily", "SINE.csv"), cls.sine)
        write_price_file(os.path.join(folder, "Daily", "FLAT.csv"), [50.0] * 300)
        write_price_file(os.path.join(folder, "Daily", "SHORT.csv"), cls.sine[:30])
        with open(os.path.join(folder, "BAD.csv"), "w") as f:
            f.write("Ticker;Price\nABC;12\n")

    @classmethod
    def tearDownClass(cls):
        cls.directory.cleanup()

    def test_rows_ranked_with_the_score_of_the_last_twenty_cuts(self):
        result = run("--bars", "300", "--jobs", "2", "scan", self.directory.name)
        self.assertEqual(result.returncode, 0, result.stderr)
        report = json.loads(result.stdout)
        self.assertEqual((report["function"], report["interval"], report["bars"], report["mode"]),
                         ("scan", "Daily", 300, "all"))
        rows = report["rows"]
        self.assertEqual([r["symbol"] for r in rows], ["SINE", "FLAT", "SHORT", "BAD"])
        sine, flat, short, bad = rows
        self.assertEqual((sine["group"], sine["name"]), ("Daily", "SINE.csv"))
        self.assertEqual(sine["cycle_length"], 25)
        self.assertAlmostEqual(sine["amplitude"], 5, delta=0.1)
        self.assertAlmostEqual(sine["last_close"], self.sine[-1], places=9)
        self.assertAlmostEqual(sine["strength"], sine["amplitude"] / sine["last_close"] * 100 / 25)
        self.assertEqual(sine["status"], "")
        with tempfile.TemporaryDirectory() as elsewhere:
            path = os.path.join(elsewhere, "sine-closes.csv")
            write_closes(path, self.sine)
            scored = run("--from", "279", "--to", "298", "score", path)
        summary = json.loads(scored.stdout)["summary"]
        self.assertEqual(summary["cuts"], 20)
        self.assertEqual(sine["hit_rate"], summary["direction_rate"])
        self.assertEqual(sine["correlation"], summary["correlation"])

        self.assertEqual(flat["status"], "No cycle selected")
        self.assertEqual((flat["cycle_length"], flat["turn"], flat["hit_rate"]), (None, None, None))
        self.assertEqual(flat["last_close"], 50)
        self.assertEqual(short["status"], "Too few bars: 30, the cycle scan needs 56")
        self.assertTrue(bad["status"].startswith("Not loaded: "), bad["status"])
        self.assertIsNone(bad["last_close"])

        csv_rows = run("--bars", "300", "--format", "csv", "scan", self.directory.name)
        self.assertEqual(csv_rows.returncode, 0, csv_rows.stderr)
        lines = csv_rows.stdout.splitlines()
        self.assertEqual(len(lines), 5)
        self.assertTrue(lines[0].startswith("Symbol,Group,Name,Last Close,Cycle (bars),"))
        self.assertTrue(lines[1].startswith("SINE,Daily,SINE.csv,"))

    def test_wrong_scan_command_lines(self):
        for arguments in (("--interval", "7"), ("--format", "xml"), ("--jobs", "0"),
                          ("--bars", "0")):
            with self.subTest(arguments=arguments):
                result = run(*arguments, "scan", self.directory.name)
                self.assertEqual(result.returncode, 2)
                self.assertIn("--help", result.stderr)
        missing = run("scan", os.path.join(self.directory.name, "missing"))
        self.assertEqual(missing.returncode, 1)
        self.assertIn("missing", missing.stderr)


class BadInput(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.directory.cleanup()

    def write(self, text):
        path = os.path.join(self.directory.name, "input.csv")
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_bad_files_name_the_line_and_column(self):
        cases = [
            ("no close column", "date,open\n2020-01-01,5\n", ["line 1", "no close column"]),
            ("empty file", "", ["line 1"]),
            ("not a number", "date,open,close\n1,2,3\n1,2,3\n1,2,abc\n",
             ["line 4", "column 3", "close", "abc"]),
            ("empty value", "close,volume\n1,2\n,3\n", ["line 3", "column 1"]),
            ("not finite", "close\n1\nnan\n", ["line 3", "column 1"]),
            ("field count", "date,close\n1,2\n1,2,3\n", ["line 3", "expected 2 fields"]),
            ("duplicate column", "close,Close\n1,2\n", ["line 1", "column 2", "duplicate"]),
        ]
        for what, text, fragments in cases:
            with self.subTest(what):
                result = run("fourier", self.write(text))
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, "")
                for fragment in fragments:
                    self.assertIn(fragment, result.stderr)

    def test_missing_file(self):
        missing = os.path.join(self.directory.name, "missing.csv")
        result = run("tobos", missing)
        self.assertEqual(result.returncode, 1)
        self.assertIn("missing.csv", result.stderr)

    def test_missing_column_for_the_function(self):
        path = self.write("close\n1\n2\n3\n")
        for function, column in (("stochastic", "high"), ("cci", "high"), ("rsi", "open")):
            with self.subTest(function):
                result = run(function, path)
                self.assertEqual(result.returncode, 1)
                self.assertIn(column, result.stderr)

    def test_wrong_command_lines(self):
        path = self.write("close\n1\n")
        cases = [("unknown", path), ("--mode", "sideways", "cycles-trig", path),
                 ("--period", "x", "ma", path), ("--period", "-3", "trendic", path),
                 ("--period", "2.5", "ma", path), ("--bogus", "fourier", path), ("fourier",)]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertIn("--help", result.stderr)

    def test_help_and_a_short_file(self):
        result = run("--help")
        self.assertEqual(result.returncode, 0)
        self.assertIn("Usage: qvanalyze", result.stdout)
        report = json.loads(run("cycles-array", self.write("close\n1\n2\n")).stdout)
        self.assertEqual(report["points"], [])
        self.assertEqual(report["axis"], [-1, 1])


if __name__ == "__main__":
    QVANALYZE = sys.argv.pop(1)
    unittest.main(verbosity=2)
