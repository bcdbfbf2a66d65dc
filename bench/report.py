#!/usr/bin/env python3
"""Turns the benchmark's JSON and the peer's into one table of figures and targets."""
import json
import sys

SCALE = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(path):
    with open(path) as file:
        runs = json.load(file)["benchmarks"]
    result = {}
    for run in runs:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        if run.get("run_type") == "iteration" and name in result:
            continue
        result[name] = run
    return result


def seconds(run):
    return run["real_time"] * SCALE[run["time_unit"]]


def find(runs, prefix):
    for name, run in runs.items():
        if name.startswith(prefix):
            return run
    raise SystemExit(f"no benchmark {prefix} in the results")


def main():
    runs = medians(sys.argv[1])
    with open(sys.argv[2]) as file:
        peer = json.load(file)

    rows = []

    def at_most(figure, run, limit_ms):
        ms = seconds(run) * 1e3
        rows.append((figure, f"<= {limit_ms:g} ms", f"{ms:.4f} ms", ms <= limit_ms, ""))

    ours = find(runs, "ListFileToEntries")
    our_rate = ours["bytes"] / seconds(ours)
    peer_rate = peer["bytes"] / peer["median_seconds"]
    ratio = our_rate / peer_rate
    rows.append(("list file -> entries, 100,000 lines", ">= 3 x peer",
                 f"{our_rate / 1e6:.0f} MB/s ({seconds(ours) * 1e3:.2f} ms)", ratio >= 3,
                 f"{ratio:.1f} x (peer {peer_rate / 1e6:.0f} MB/s)"))
    at_most("100,000 entries into the kaomoji list", find(runs, "KaomojiListFill"), 40)
    at_most("drop-down open, 100,000 entries", find(runs, "DropDownOpen"), 16)
    at_most("start-up, both lists 1,000 entries", find(runs, "StartUp"), 100)
    small = seconds(find(runs, "InsertAndPublishAtLength/100/")) * 1e3
    rows.append(("insertAndPublish at 100 chars", "(none)", f"{small:.4f} ms", None, ""))
    at_most("insertAndPublish at 10,000 chars", find(runs, "InsertAndPublishAtLength/10000/"), 1)
    at_most("insertAndPublish at 1,048,576 chars", find(runs, "InsertAndPublishAtLength/1048576/"), 16)
    at_most("typed key at 1,048,576 chars", find(runs, "TypedKeyAt/1048576/"), 16)
    at_most("character count after a key, 100,000 chars", find(runs, "CharacterCountAt/100000"), 0.1)
    peak = find(runs, "PeakMemory/0/")["peak_bytes"] / 2**20
    rows.append(("peak memory, both lists 100,000", "<= 80 MB", f"{peak:.1f} MB",
                 0 < peak <= 80, ""))

    # The largest composition in one line, ASCII with no place to break it, and Japanese.
    for shape, name in ((0, "ASCII"), (1, "Japanese")):
        at_most(f"typed key, one line of 1,048,576, {name}", find(runs, f"OneLineTypedKey/{shape}/"), 16)
        at_most(f"insertAndPublish, one line of 1,048,576, {name}",
                find(runs, f"OneLineInsertion/1048576/{shape}/"), 16)
        at_most(f"Undo to one line of 1,048,576, {name}", find(runs, f"OneLineUndo/{shape}/"), 250)
        at_most(f"Open of one line of 1,048,576, {name}", find(runs, f"OneLineOpen/{shape}/"), 250)
    peak = find(runs, "PeakMemory/1/")["peak_bytes"] / 2**20
    rows.append(("peak memory, both lists and one line of 1,048,576", "<= 80 MB",
                 f"{peak:.1f} MB", 0 < peak <= 80, ""))

    # From an insertion to another X client holding the whole composition, beside xclip
    # putting the same text on the clipboard and reading it back.
    clipboard = medians(sys.argv[3])
    for length in (10240, 1048576):
        ours = seconds(find(clipboard, f"ClipboardToOtherClient/{length}/")) * 1e3
        floor = seconds(find(clipboard, f"ClipboardFloorXclip/{length}/")) * 1e3
        rows.append((f"insertion to another X client, {length:,} chars", "<= 2 x xclip",
                     f"{ours:.2f} ms", ours <= 2 * floor,
                     f"{ours / floor:.2f} x (xclip {floor:.2f} ms)"))

    # The program as a user starts it, beside a bare Qt window with the layout's two faces
    # (Gothic, and bold Mincho), on the X server with a session bus.
    started = find(clipboard, "ProcessStartUp")
    ours = started["program_seconds"]
    bare = started["bare_seconds"]
    ratio = started["start_up_ratio"]
    rows.append(("start-up to the window mapped", "<= 1.1 x bare Qt, two faces",
                 f"{ours * 1e3:.1f} ms", ratio <= 1.1,
                 f"{ratio:.2f} x (bare {bare * 1e3:.1f} ms)"))
    ratio = started["resident_bytes"] / started["bare_resident_bytes"]
    rows.append(("resident memory, idle after start-up", "<= 1.2 x bare Qt, two faces",
                 f"{started['resident_bytes'] / 2**20:.1f} MB", ratio <= 1.2,
                 f"{ratio:.2f} x (bare {started['bare_resident_bytes'] / 2**20:.1f} MB)"))

    header = ("figure", "target", "measured", "result", "vs peer")
    verdict = {True: "PASS", False: "FAIL", None: "-"}
    table = [header] + [(f, t, m, verdict[ok], p) for f, t, m, ok, p in rows]
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for index, row in enumerate(table):
        print(" | ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
        if index == 0:
            print("-+-".join("-" * width for width in widths))
    return 0 if all(ok is not False for *_, ok, _ in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
