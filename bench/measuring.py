"""Running a tool as its own process: wall time, exit code, peak memory and output."""
import os
import time

GNU_TIME = "/usr/bin/time"


def run(argv, stdout_path, stderr_path=None):
    """Wall seconds and exit code."""
    actions = [(os.POSIX_SPAWN_OPEN, 1, stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    if stderr_path:
        actions.append((os.POSIX_SPAWN_OPEN, 2, stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644))
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, _ = os.wait4(pid, 0)
    return time.perf_counter() - start, os.waitstatus_to_exitcode(status)


def peak_and_output(argv, scratch, stderr_path=None):
    """Peak resident MB of the tool's largest process, and its output (None when it failed).

    GNU time forks from a small process: a child of this Python would start out with
    Python's own resident size counted in."""
    output, rss = os.path.join(scratch, "out"), os.path.join(scratch, "rss")
    _, code = run([GNU_TIME, "-f", "%M", "-o", rss, *argv], output, stderr_path)
    with open(rss) as f:
        peak = int(f.read().split()[-1]) / 1024
    with open(output, "rb") as f:
        return peak, f.read() if code == 0 else None


def idlest_cpus(count):
    """The `count` CPUs that were idle longest over a short look: others may share this machine."""
    def idle_times():
        with open("/proc/stat") as f:
            rows = [line.split() for line in f if line.startswith("cpu") and line[3].isdigit()]
        return {int(row[0][3:]): int(row[4]) + int(row[5]) for row in rows}
    before = idle_times()
    time.sleep(0.5)
    after = idle_times()
    allowed = os.sched_getaffinity(0)
    idlest = sorted(allowed, key=lambda cpu: after[cpu] - before[cpu], reverse=True)
    return sorted(idlest[:count])


def pin_cpus(cpus):
    """Keeps this process and the tools it starts on the CPUs `cpus` names: a count (the idlest
    ones), a comma list, or 'all'. Returns them."""
    if cpus.isdigit():
        os.sched_setaffinity(0, idlest_cpus(int(cpus)))
    elif cpus != "all":
        os.sched_setaffinity(0, {int(c) for c in cpus.split(",")})
    return sorted(os.sched_getaffinity(0))
