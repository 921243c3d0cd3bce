#!/usr/bin/env python3
"""A long soak of the real game: the built-in player plays stage after stage through the lobby, in
runs of the headless game, and a random share of the runs is killed (SIGKILL) at a random moment.
After every run, killed or not, the stored progress is read back: it must be a sound store, never
moved aside as damaged, and it must only ever grow (no record lost, no stage's best hit points
lower). Memory is watched too: each run's peak (max RSS) and its resident size sampled while it runs.
Once every stage is cleared the player starts over in a fresh data folder.

Meant for the sanitizer build (a report from either sanitizer fails the soak):
    cmake --preset ci-sanitize && cmake --build build/ci-sanitize -j3 --target chainpaw
    scripts/soak.py --game build/ci-sanitize/app/chainpaw --game-hours 1

Prints the figures as it goes and one JSON object at the end; exits non-zero when a check failed.
"""
import argparse
import glob
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROGRESS_KEY = "stage_progression_v1"
FPS = 60


def read_progress(data_dir):
    """The cleared stages' best hit points, in stage order, and whether the store checks sound, as the
    next launch will find them: read from a copy, so a killed run's rollback journal is rolled back
    there (as the game's next open would) and the soak itself never changes the store."""
    path = os.path.join(data_dir, "progress.db")
    if not os.path.exists(path):
        return [], True
    with tempfile.TemporaryDirectory(prefix="soak-read-") as copy_dir:
        copy = os.path.join(copy_dir, "progress.db")
        shutil.copyfile(path, copy)
        if os.path.exists(path + "-journal"):
            shutil.copyfile(path + "-journal", copy + "-journal")
        db = sqlite3.connect(copy)
        try:
            sound = db.execute("PRAGMA quick_check").fetchone()[0] == "ok"
            row = db.execute("SELECT value FROM kv WHERE key = ?", (PROGRESS_KEY,)).fetchone()
        finally:
            db.close()
    if row is None:
        return [], sound
    return [s.get("HpPercent", 0) for s in json.loads(row[0]).get("Stages", [])], sound


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def frames_run(data_dir):
    """The frame count the last finished run wrote in its log."""
    try:
        with open(os.path.join(data_dir, "chainpaw.log"), errors="replace") as f:
            found = re.findall(r"ran (\d+) frames", f.read())
    except OSError:
        return 0
    return int(found[-1]) if found else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(here, "..", "build", "ci-sanitize", "app", "chainpaw"))
    parser.add_argument("--game-hours", type=float, default=1.0, help="game time to play (finished runs only)")
    parser.add_argument("--frames-per-run", type=int, default=36000,
                        help="frames a run lasts unless killed; long enough for the longest stage")
    parser.add_argument("--kill-share", type=float, default=0.5, help="share of runs killed at a random moment")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work-dir", default=None)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    work = args.work_dir or tempfile.mkdtemp(prefix="chainpaw-soak-")
    with open(os.path.join(here, "..", "data", "stage_table.json")) as f:
        stage_count = len(json.load(f)["Stages"])
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    # A small quarantine: freed memory is then reused soon, so the resident size shows what the game
    # holds rather than the sanitizer's 256 MB backlog of freed blocks.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:quarantine_size_mb=16")
    env.setdefault("LSAN_OPTIONS", "suppressions=%s:print_suppressions=0" % os.path.join(here, "lsan.supp"))

    target_frames = int(args.game_hours * 3600 * FPS)
    played_frames = 0
    generation = 0
    data_dir = os.path.join(work, "player-0")
    before, _ = read_progress(data_dir)
    runs = kills = finished = 0
    problems = []
    peaks = []           # max RSS of each finished run, KB
    growth_in_run = []   # resident size at the end of a finished run over its size a third of the way in
    wall_per_run = 20.0
    started = time.time()
    while played_frames < target_frames:
        runs += 1
        kill_at = rng.uniform(0.3, wall_per_run) if rng.random() < args.kill_share else None
        cmd = [args.game, "--headless", "--autoplay", "--frames", str(args.frames_per_run),
               "--seed", str(rng.randrange(1, 2**31)), "--data-dir", data_dir]
        t0 = time.time()
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        samples = []
        # stderr is drained by a reader so a chatty run never blocks on a full pipe.
        err_chunks = []
        reader = threading.Thread(target=lambda: err_chunks.append(proc.stderr.read()), daemon=True)
        reader.start()
        killed = False
        while True:
            # Reaped here, not by Popen, so the run's own resource use comes with its status.
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            now = time.time() - t0
            if kill_at is not None and now >= kill_at:
                os.kill(proc.pid, signal.SIGKILL)
                killed = True
                _, status, usage = os.wait4(proc.pid, 0)
                break
            r = rss_kb(proc.pid)
            if r:
                samples.append((now, r))
            time.sleep(0.1)
        proc.returncode = status
        reader.join(timeout=10)
        err = b"".join(c for c in err_chunks if c).decode(errors="replace")
        wall = time.time() - t0
        if "AddressSanitizer" in err or "runtime error:" in err or "LeakSanitizer" in err:
            problems.append("run %d: a sanitizer report:\n%s" % (runs, err[-3000:]))
        if killed or (os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGKILL):
            kills += 1
        else:
            code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else -1
            if code != 0:
                problems.append("run %d ended with %s:\n%s" % (runs, code, err[-2000:]))
            finished += 1
            wall_per_run = 0.8 * wall_per_run + 0.2 * wall if finished > 1 else wall
            played_frames += frames_run(data_dir)
            peaks.append(usage.ru_maxrss)
            if len(samples) >= 6:
                third = samples[len(samples) // 3][1]
                growth_in_run.append(samples[-1][1] / third)

        after, sound = read_progress(data_dir)
        if not sound:
            problems.append("run %d left a store that fails its check" % runs)
        if glob.glob(os.path.join(data_dir, "progress.db.damaged-*")):
            problems.append("run %d: the store was found damaged and moved aside" % runs)
        if len(after) < len(before) or any(a < b for a, b in zip(after, before)):
            problems.append("run %d: the progress shrank from %s to %s" % (runs, before, after))
        before = after
        print("run %4d %-8s %5.1fs  game %6.1f min  stages %2d/%d  peak %s MB" %
              (runs, "killed" if killed else "finished", wall, played_frames / FPS / 60, len(after), stage_count,
               "%.0f" % (usage.ru_maxrss / 1024)), flush=True)
        if len(after) >= stage_count:
            generation += 1
            data_dir = os.path.join(work, "player-%d" % generation)
            before = []

    quarter = max(1, len(peaks) // 4)
    first, last = statistics.median(peaks[:quarter]), statistics.median(peaks[-quarter:])
    report = {
        "game_minutes": round(played_frames / FPS / 60, 1),
        "wall_minutes": round((time.time() - started) / 60, 1),
        "runs": runs, "killed": kills, "finished": finished,
        "players_through_every_stage": generation,
        "peak_rss_mb_first_quarter": round(first / 1024, 1),
        "peak_rss_mb_last_quarter": round(last / 1024, 1),
        "peak_rss_mb_max": round(max(peaks) / 1024, 1) if peaks else None,
        "rss_growth_within_a_run_median": round(statistics.median(growth_in_run), 3) if growth_in_run else None,
        "problems": problems,
    }
    if last > first * 1.10:
        problems.append("the peak memory grew from %.0f MB to %.0f MB" % (first / 1024, last / 1024))
    print(json.dumps(report, indent=2))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
