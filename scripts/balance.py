#!/usr/bin/env python3
"""The balancing report: every stage x N seeds x every skill of the built-in player, run headless in
parallel (one chainpaw process per battle, each on a fresh data directory, ended at its result), then
per stage and skill the win rate, the median and lowest hit points left, the median length, touches,
perks and fevers. Optionally the same as JSON, as Markdown tables, and an SVG chart of the win rate
against the stage, one line per skill.

    scripts/balance.sh                       # 12 stages x 20 seeds x 3 skills on every core
    scripts/balance.sh --seeds 5 -j 4 --stages 1-3 --skills strong,casual
    scripts/balance.sh --json report.json --svg docs/balance.svg --markdown report.md
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SKILLS = ["strong", "casual", "careless"]
# A headless run advances the game by a fixed 1/60 s a frame (engine/platform/drivers.h).
FRAMES_PER_SECOND = 60
# Colour, stroke width, dashes and marker radius: where lines coincide (every skill at 100 %), the
# wider ones drawn first still show around the narrower ones on top.
SKILL_STYLES = {"strong": ("#1f77b4", 6.0, "", 7.0), "casual": ("#2ca02c", 3.5, "10 5", 5.0),
                "careless": ("#d62728", 2.0, "3 3", 3.0)}


def usable_cores():
    """The cores this process may run on, as nproc counts them."""
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


def fail(message):
    print(f"balance: {message}", file=sys.stderr)
    sys.exit(2)


def parse_stages(text, count):
    stages = []
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        try:
            if "-" in part:
                low, high = (int(x) for x in part.split("-", 1))
                stages.extend(range(low, high + 1))
            else:
                stages.append(int(part))
        except ValueError:
            fail(f"--stages: '{part}' is no stage number or range (e.g. 1-12 or 1,3,5)")
    for s in stages:
        if s < 1 or s > count:
            fail(f"--stages: stage {s} is not in the stage table (1 to {count})")
    if not stages:
        fail("--stages names no stage")
    return sorted(set(stages))


def stage_count(data_root):
    table = data_root / "data" / "stage_table.json"
    try:
        with open(table, encoding="utf-8") as f:
            return len(json.load(f)["Stages"])
    except (OSError, ValueError, KeyError) as e:
        fail(f"cannot read the stage table {table}: {e}")


def find_program(given):
    if given:
        p = Path(given)
        if not p.is_file() or not os.access(p, os.X_OK):
            fail(f"--chainpaw: {p} is no program")
        return p
    for build in ("release", "debug"):
        p = ROOT / "build" / build / "app" / "chainpaw"
        if p.is_file() and os.access(p, os.X_OK):
            return p
    fail("no chainpaw program in build/release or build/debug; build one (cmake --preset release && "
         "cmake --build --preset release --target chainpaw) or name it with --chainpaw")


def run_one(program, data_root, stage, skill, seed, frames):
    """One battle to its result. Returns the summary, or raises RuntimeError naming the run."""
    name = f"stage {stage}, {skill}, seed {seed}"
    with tempfile.TemporaryDirectory(prefix="chainpaw-balance-") as tmp:
        summary_path = Path(tmp) / "summary.json"
        cmd = [str(program), "--headless", "--autoplay", "--until-result", "--skill", skill,
               "--stage", str(stage), "--seed", str(seed), "--frames", str(frames),
               "--data-dir", str(Path(tmp) / "data"), "--data-root", str(data_root),
               "--summary", str(summary_path)]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        proc = subprocess.run(cmd, capture_output=True, text=True, env=env)
        if proc.returncode != 0:
            tail = "\n".join((proc.stderr or proc.stdout).strip().splitlines()[-5:])
            raise RuntimeError(f"{name}: chainpaw exited with {proc.returncode}:\n{tail}")
        try:
            with open(summary_path, encoding="utf-8") as f:
                summary = json.load(f)
        except (OSError, ValueError) as e:
            raise RuntimeError(f"{name}: no readable summary: {e}")
    for key in ("result", "hp", "maxHp", "frames", "touches", "perks", "fevers"):
        if key not in summary:
            raise RuntimeError(f"{name}: the summary has no '{key}'")
    return summary


def progress(done, total, started, stream):
    width = 40
    filled = int(width * done / total) if total else width
    elapsed = time.monotonic() - started
    eta = elapsed / done * (total - done) if done else 0.0
    stream.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {done}/{total} battles  "
                 f"{format_duration(elapsed)} gone, about {format_duration(eta)} to go ")
    stream.flush()


def format_duration(seconds):
    seconds = int(round(seconds))
    return f"{seconds // 60}m{seconds % 60:02d}s"


def summarise(stage, skill, runs):
    """One row of the report from the summaries of one stage and skill."""
    hp = [100.0 * r["hp"] / r["maxHp"] if r["maxHp"] else 0.0 for r in runs]
    decided = [r for r in runs if "resultFrame" in r]
    # A battle that ran out of frames first counts as not won, and its length as the frames it ran.
    minutes = [(r["resultFrame"] if "resultFrame" in r else r["frames"]) / FRAMES_PER_SECOND / 60.0 for r in runs]
    wins = sum(1 for r in runs if r["result"] == "Win")
    return {
        "stage": stage,
        "skill": skill,
        "runs": len(runs),
        "wins": wins,
        "winRate": 100.0 * wins / len(runs),
        "hpMedian": statistics.median(hp),
        "hpLowest": min(hp),
        "minutesMedian": statistics.median(minutes),
        "touchesMedian": statistics.median(r["touches"] for r in runs),
        "perksMedian": statistics.median(len(r["perks"]) for r in runs),
        "feversMedian": statistics.median(r["fevers"] for r in runs),
        "unfinished": len(runs) - len(decided),
    }


COLUMNS = [
    ("stage", "stage", "{:d}"),
    ("skill", "skill", "{}"),
    ("win %", "winRate", "{:.0f}"),
    ("hp % median", "hpMedian", "{:.0f}"),
    ("hp % lowest", "hpLowest", "{:.0f}"),
    ("minutes", "minutesMedian", "{:.1f}"),
    ("touches", "touchesMedian", "{:g}"),
    ("perks", "perksMedian", "{:g}"),
    ("fevers", "feversMedian", "{:g}"),
    ("no result", "unfinished", "{:d}"),
]


def cells(row):
    return [fmt.format(row[key]) for _, key, fmt in COLUMNS]


def text_table(rows):
    heads = [h for h, _, _ in COLUMNS]
    body = [cells(r) for r in rows]
    widths = [max(len(x) for x in col) for col in zip(heads, *body)]
    lines = ["  ".join(h.rjust(w) if i != 1 else h.ljust(w) for i, (h, w) in enumerate(zip(heads, widths)))]
    previous = None
    for r, c in zip(rows, body):
        if previous is not None and r["stage"] != previous:
            lines.append("")
        previous = r["stage"]
        lines.append("  ".join(x.rjust(w) if i != 1 else x.ljust(w) for i, (x, w) in enumerate(zip(c, widths))))
    return "\n".join(lines) + "\n"


def markdown_tables(rows, stages, skills):
    out = ["| stage | skill | " + " | ".join(h for h, _, _ in COLUMNS[2:]) + " |",
           "|---|---|" + "---|" * (len(COLUMNS) - 2)]
    for r in rows:
        out.append("| " + " | ".join(cells(r)) + " |")
    out.append("")
    # The win rates at a glance, as the chart shows them.
    out.append("| win % | " + " | ".join(str(s) for s in stages) + " |")
    out.append("|---|" + "---|" * len(stages))
    by = {(r["stage"], r["skill"]): r for r in rows}
    for skill in skills:
        out.append(f"| {skill} | " + " | ".join(f"{by[(s, skill)]['winRate']:.0f}" for s in stages) + " |")
    return "\n".join(out) + "\n"


def svg_chart(rows, stages, skills, seeds):
    """Win rate against stage, one line per skill, as a standalone SVG."""
    width, height = 720, 440
    left, right, top, bottom = 70, 150, 50, 60
    plot_w, plot_h = width - left - right, height - top - bottom
    first, last = stages[0], stages[-1]

    def x(stage):
        return left + (plot_w * (stage - first) / (last - first) if last != first else plot_w / 2)

    def y(rate):
        return top + plot_h * (1.0 - rate / 100.0)

    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="13">',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>',
             f'<text x="{left + plot_w / 2}" y="28" text-anchor="middle" font-size="16" font-weight="bold">'
             f'Win rate by stage ({seeds} seeds per stage and skill)</text>']
    for rate in range(0, 101, 20):
        parts.append(f'<line x1="{left}" y1="{y(rate):.1f}" x2="{left + plot_w}" y2="{y(rate):.1f}" '
                     f'stroke="#dddddd"/>')
        parts.append(f'<text x="{left - 8}" y="{y(rate) + 4:.1f}" text-anchor="end">{rate}%</text>')
    for s in stages:
        parts.append(f'<line x1="{x(s):.1f}" y1="{top + plot_h}" x2="{x(s):.1f}" y2="{top + plot_h + 5}" '
                     f'stroke="#333333"/>')
        parts.append(f'<text x="{x(s):.1f}" y="{top + plot_h + 20}" text-anchor="middle">{s}</text>')
    parts.append(f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" stroke="#333333"/>')
    parts.append(f'<text x="{left + plot_w / 2}" y="{height - 15}" text-anchor="middle">stage</text>')
    parts.append(f'<text x="18" y="{top + plot_h / 2}" text-anchor="middle" '
                 f'transform="rotate(-90 18 {top + plot_h / 2})">win rate</text>')
    by = {(r["stage"], r["skill"]): r for r in rows}
    for i, skill in enumerate(skills):
        colour, stroke, dashes, radius = SKILL_STYLES.get(skill, ("#555555", 2.0, "", 3.0))
        dash = f' stroke-dasharray="{dashes}"' if dashes else ""
        path = "M " + " L ".join(f"{x(s):.1f} {y(by[(s, skill)]['winRate']):.1f}" for s in stages)
        parts.append(f'<path d="{path}" fill="none" stroke="{colour}" stroke-width="{stroke}"{dash} '
                     f'stroke-linejoin="round"/>')
        for s in stages:
            parts.append(f'<circle cx="{x(s):.1f}" cy="{y(by[(s, skill)]["winRate"]):.1f}" r="{radius}" '
                         f'fill="{colour}" stroke="#ffffff" stroke-width="1"/>')
        ly = top + 20 + 24 * i
        parts.append(f'<line x1="{left + plot_w + 15}" y1="{ly}" x2="{left + plot_w + 45}" y2="{ly}" '
                     f'stroke="{colour}" stroke-width="{stroke}"{dash}/>')
        parts.append(f'<text x="{left + plot_w + 52}" y="{ly + 4}">{skill}</text>')
    parts.append("</svg>")
    text = "\n".join(parts) + "\n"
    ET.fromstring(text)  # a chart that is not well-formed XML stops here
    return text


def main():
    parser = argparse.ArgumentParser(
        prog="balance.sh", description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=20, help="seeds per stage and skill (default 20)")
    parser.add_argument("--first-seed", type=int, default=1, help="the first seed (default 1)")
    parser.add_argument("-j", "--jobs", type=int, default=usable_cores(),
                        help="battles at once (default: every core, %(default)s)")
    parser.add_argument("--stages", default=None, help="stages to run, e.g. 1-12 or 1,3,5 (default: all)")
    parser.add_argument("--skills", default=",".join(SKILLS), help="skills, comma-separated (default: all)")
    parser.add_argument("--frames", type=int, default=15 * 60 * FRAMES_PER_SECOND,
                        help="the most frames one battle may run (default 15 minutes' worth)")
    parser.add_argument("--json", metavar="FILE", help="write the report as JSON")
    parser.add_argument("--markdown", metavar="FILE", help="write the report as Markdown tables")
    parser.add_argument("--svg", metavar="FILE", help="write the chart of win rate against stage")
    parser.add_argument("--chainpaw", metavar="PROGRAM", help="the program (default: build/release, else build/debug)")
    parser.add_argument("--data-root", metavar="DIR", default=str(ROOT),
                        help="folder holding data/ and assets/ (default: this source tree)")
    args = parser.parse_args()

    if args.seeds < 1:
        fail("--seeds must be at least 1")
    if args.jobs < 1:
        fail("-j must be at least 1")
    if args.frames < 1:
        fail("--frames must be at least 1")
    skills = [s.strip() for s in args.skills.split(",") if s.strip()]
    for s in skills:
        if s not in SKILLS:
            fail(f"--skills: no skill named '{s}' (the skills: {', '.join(SKILLS)})")
    if not skills:
        fail("--skills names no skill")
    data_root = Path(args.data_root)
    count = stage_count(data_root)
    stages = parse_stages(args.stages, count) if args.stages else list(range(1, count + 1))
    program = find_program(args.chainpaw)

    jobs = [(stage, skill, seed) for stage in stages for skill in skills
            for seed in range(args.first_seed, args.first_seed + args.seeds)]
    results = {}
    failures = []
    started = time.monotonic()
    bar = sys.stderr if sys.stderr.isatty() else None
    print(f"balance: {len(jobs)} battles ({len(stages)} stages x {len(skills)} skills x {args.seeds} seeds) "
          f"with {program} on {args.jobs} job(s)", file=sys.stderr)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(run_one, program, data_root, *job, args.frames): job for job in jobs}
        if bar:
            progress(0, len(jobs), started, bar)
        for done, future in enumerate(as_completed(futures), 1):
            job = futures[future]
            try:
                results[job] = future.result()
            except RuntimeError as e:
                failures.append(str(e))
            if bar:
                progress(done, len(jobs), started, bar)
    if bar:
        bar.write("\n")
    elapsed = time.monotonic() - started
    if failures:
        for f in sorted(failures):
            print(f"balance: {f}", file=sys.stderr)
        print(f"balance: {len(failures)} of {len(jobs)} battles failed; no report", file=sys.stderr)
        return 1

    rows = []
    for stage in stages:
        for skill in skills:
            runs = [results[(stage, skill, seed)] for seed in range(args.first_seed, args.first_seed + args.seeds)]
            rows.append(summarise(stage, skill, runs))

    print(text_table(rows), end="")
    print(f"\n{len(jobs)} battles in {format_duration(elapsed)} on {args.jobs} job(s); lengths are game "
          f"minutes at {FRAMES_PER_SECOND} frames a second; medians of {args.seeds} seeds")
    if args.json:
        report = {"seeds": args.seeds, "firstSeed": args.first_seed, "maxFrames": args.frames,
                  "framesPerSecond": FRAMES_PER_SECOND, "stages": stages, "skills": skills, "rows": rows,
                  "battles": [{"stage": st, "skill": sk, "seed": sd, "result": r["result"],
                               "resultFrame": r.get("resultFrame"), "hp": r["hp"], "maxHp": r["maxHp"],
                               "touches": r["touches"], "perks": len(r["perks"]), "fevers": r["fevers"]}
                              for (st, sk, sd), r in sorted(results.items())]}
        Path(args.json).write_text(json.dumps(report, indent=1) + "\n", encoding="utf-8")
    if args.markdown:
        Path(args.markdown).write_text(markdown_tables(rows, stages, skills), encoding="utf-8")
    if args.svg:
        Path(args.svg).write_text(svg_chart(rows, stages, skills, args.seeds), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
