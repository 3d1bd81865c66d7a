#!/usr/bin/env python3
"""Prints the benchmark table of scripts/bench: median and spread of every benchmark in the
Google Benchmark JSON output, the practice match's latency figures, and the ratios to the
floors and bars of the coach's per-cycle cost."""
import json
import os
import statistics
import sys

LABELS = [
    ("BM_SeeGlobalFromCharsFloor", "1  floor: from_chars of the see_global numbers"),
    ("BM_SeeGlobalParse", "1  see_global parse, 22 players"),
    ("BM_CoachStep", "2  one whole coach step"),
    ("BM_CoachStepMotionOff", "2  one whole coach step, motion analysis off"),
    ("BM_SayMessage", "3  player say message, 3 items"),
    ("BM_ServerParamParse", "4  server_param message"),
    ("BM_PlayerTypeParse", "4  player_type message + derived values"),
    ("BM_OfflineReplay", "5  offline replay of the real game"),
]


def quantile(values, q):
    values = sorted(values)
    if len(values) == 1:
        return values[0]
    pos = q * (len(values) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (pos - lo)


def to_us(value, unit):
    return value * {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[unit]


def load_runs(path):
    """Per benchmark: the per-repetition times in microseconds and the counters."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"]
        manual = name.endswith("/manual_time")
        base = name.split("/")[0]
        t = b["real_time"] if manual else b["cpu_time"]
        entry = runs.setdefault(base, {"times": [], "counters": {}, "manual": manual})
        entry["times"].append(to_us(t, b.get("time_unit", "ns")))
        for key, value in b.items():
            if isinstance(value, (int, float)) and key not in (
                    "real_time", "cpu_time", "iterations", "repetitions", "repetition_index",
                    "threads", "family_index", "per_family_instance_index"):
                entry["counters"].setdefault(key, []).append(value)
    return data.get("context", {}), runs


def fmt_us(us):
    if us >= 1e5:
        return "%.3f s" % (us / 1e6)
    if us >= 1e3:
        return "%.2f ms" % (us / 1e3)
    return "%.2f us" % us


def main():
    bench_path = sys.argv[1]
    latency_path = sys.argv[2] if len(sys.argv) > 2 else ""
    context, runs = load_runs(bench_path)
    print("machine: %s x %s MHz, load average %s" % (
        context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"),
        ", ".join("%.1f" % x for x in context.get("load_avg", []))))
    print("times: CPU time per iteration (wall time for the replay), median of %s repetitions;"
          % max((len(r["times"]) for r in runs.values()), default=0))
    print("spread: 25th..75th percentile of the repetitions\n")
    header = "%-48s %12s %25s  %s" % ("benchmark", "median", "spread (p25..p75)", "notes")
    print(header)
    print("-" * len(header))
    known = [name for name, _ in LABELS]
    order = [n for n in known if n in runs] + sorted(n for n in runs if n not in known)
    label = dict(LABELS)
    medians = {}
    for name in order:
        r = runs[name]
        med = statistics.median(r["times"])
        medians[name] = med
        notes = []
        c = {k: statistics.median(v) for k, v in r["counters"].items()}
        if "allocs_per_step" in c:
            notes.append("%.2f allocations/step" % c["allocs_per_step"])
        if "allocs_per_iteration" in c:
            notes.append("%.2f allocations/iteration" % c["allocs_per_iteration"])
        if "numbers" in c:
            notes.append("%d numbers" % c["numbers"])
        if "steps" in c:
            notes.append("%d steps" % c["steps"])
        if "us_per_step" in c:
            notes.append("%.1f us/step" % c["us_per_step"])
        if "peak_rss_kb" in c:
            notes.append("peak RSS %.1f MB" % (max(r["counters"]["peak_rss_kb"]) / 1024.0))
        if "cpu_ms" in c:
            notes.append("CPU %.0f ms" % c["cpu_ms"])
        print("%-48s %12s %25s  %s" % (
            label.get(name, name), fmt_us(med),
            "%s..%s" % (fmt_us(quantile(r["times"], 0.25)), fmt_us(quantile(r["times"], 0.75))),
            ", ".join(notes)))

    latency = None
    if latency_path and os.path.exists(latency_path):
        with open(latency_path) as f:
            latency = json.load(f)
        echo = latency.get("echo", {})
        print("%-48s %12s %25s  %s" % (
            "6  UDP echo round trip", fmt_us(echo.get("median_us", 0.0)),
            "p99 %s" % fmt_us(echo.get("p99_us", 0.0)), "n=%s" % echo.get("count", 0)))
        for coach in latency.get("coaches", []):
            t = coach.get("think_to_done", {})
            print("%-48s %12s %25s  %s" % (
                "6  think-to-done (%s)" % coach.get("team", "?"), fmt_us(t.get("median_us", 0.0)),
                "p99 %s" % fmt_us(t.get("p99_us", 0.0)),
                "n=%s, max %s" % (t.get("count", 0), fmt_us(t.get("max_us", 0.0)))))

    print("\nratios and bars")
    floor = medians.get("BM_SeeGlobalFromCharsFloor")
    if floor:
        for name, bar in (("BM_SeeGlobalParse", None), ("BM_CoachStep", 2.8),
                          ("BM_CoachStepMotionOff", 2.8)):
            if name in medians:
                ratio = medians[name] / floor
                print("  %-46s %6.2f x floor%s" % (
                    label[name], ratio,
                    "" if bar is None else "   (bar <= %.1f x: %s)" % (
                        bar, "met" if ratio <= bar else "MISSED")))
    if "BM_CoachStep" in medians:
        step = medians["BM_CoachStep"]
        print("  %-46s %s   (bar < 10 us: %s)" % (
            "one coach step, absolute", fmt_us(step), "met" if step < 10.0 else "MISSED"))
        allocs = runs["BM_CoachStep"]["counters"].get("allocs_per_step")
        if allocs:
            a = max(allocs)
            print("  %-46s %.2f per step (largest of the repetitions)" % (
                "allocations in the steady state", a))
    if "BM_OfflineReplay" in runs:
        r = runs["BM_OfflineReplay"]
        per_step = statistics.median(r["counters"].get("us_per_step", [0.0]))
        projected = per_step * 6000 / 1e6
        rss = max(r["counters"].get("peak_rss_kb", [0.0])) / 1024.0
        print("  %-46s %.3f s   (bar < 0.3 s: %s)" % (
            "6000-step replay, projected from wall us/step", projected,
            "met" if projected < 0.3 else "MISSED"))
        steps = statistics.median(r["counters"].get("steps", [0]))
        if steps and "cpu_ms" in r["counters"]:
            cpu_projected = statistics.median(r["counters"]["cpu_ms"]) / 1e3 / steps * 6000
            print("  %-46s %.3f s   (CPU time of the process: what a quiet machine shows)" % (
                "6000-step replay, projected from CPU/step", cpu_projected))
        print("  %-46s %.1f MB   (bar < 16 MB: %s)" % (
            "peak resident memory of the replay", rss, "met" if rss < 16.0 else "MISSED"))
    if latency:
        echo = latency.get("echo", {}).get("median_us", 0.0)
        for coach in latency.get("coaches", []):
            t = coach.get("think_to_done", {}).get("median_us", 0.0)
            print("  %-46s %s   (bar <= 30 us: %s)" % (
                "think-to-done above the echo (median)", fmt_us(t - echo),
                "met" if t - echo <= 30.0 else "MISSED"))


if __name__ == "__main__":
    main()
